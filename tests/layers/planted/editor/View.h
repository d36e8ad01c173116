#pragma once
struct View {};
