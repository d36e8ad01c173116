#pragma once
struct View
{};
