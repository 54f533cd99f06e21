#pragma once

#include <gtest/gtest.h>

#include <exception>

/// Expects `statement` to throw `Type`, then runs the check (a callable
/// taking `const Type&`) on what it threw: the message or code, not only
/// the type.
#define EXPECT_THROW_WITH(statement, Type, ...)                                         \
  do {                                                                                  \
    try {                                                                               \
      statement;                                                                        \
      ADD_FAILURE() << "expected " #Type " from " #statement ", nothing was thrown";    \
    } catch (const Type& thrown) {                                                      \
      (__VA_ARGS__)(thrown);                                                            \
    } catch (const std::exception& other) {                                             \
      ADD_FAILURE() << "expected " #Type " from " #statement ", got: " << other.what(); \
    }                                                                                   \
  } while (false)
