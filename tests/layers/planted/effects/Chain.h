#pragma once
struct Chain {};
