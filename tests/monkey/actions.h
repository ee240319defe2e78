// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

#include <span>

namespace MonkeyTest {

class Monkey;

// One row of the action table: how often the monkey does it, compared with the other rows, and
// what it does.
struct Action
{
    int weight;
    const char *name;
    void (*run)(Monkey &monkey);
};

// Every action the monkey has, in a fixed order: a roll picks one by the weights, so that a seed
// always draws the same actions.
std::span<const Action> actions();
int totalWeight();
// The row that a roll in [0, totalWeight()) lands on.
qsizetype actionIndex(int roll);

} // namespace MonkeyTest
