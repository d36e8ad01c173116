#pragma once
struct Chain
{};
