/*
 * Keeps the installed assertion handler in one file-local pointer that starts as the aborting
 * default; fail() writes the prefixed line through report() and then passes the expression to
 * assertion().
 */
#include "diagnostics.h"

#include <SFML/System/Err.hpp>

#include <cstdio>
#include <cstdlib>

namespace diag
{
namespace
{

void abortingHandler(const char* expression, const char* path, int line)
{
    std::fprintf(stderr, "%s:%d: Assertion `%s' failed.\n", path, line, expression);
    std::abort();
}

AssertionHandler g_handler = &abortingHandler;

} // namespace

AssertionHandler setAssertionHandler(AssertionHandler handler)
{
    AssertionHandler previous = g_handler;
    // Null is replaced by the default, so g_handler is never null when assertion() calls it.
    g_handler = handler ? handler : &abortingHandler;
    return previous;
}

void report(const char* path, int line, const char* message)
{
    sf::err() << path << " Line: " << line << " " << message << std::endl;
}

void assertion(const char* path, int line, const char* expression)
{
#ifndef NDEBUG
    // With NDEBUG defined, no handler runs, not even an installed one.
    g_handler(expression, path, line);
#else
    (void)path;
    (void)line;
    (void)expression;
#endif
}

void fail(const char* path, int line, const char* message, const char* expression)
{
    report(path, line, message);
    assertion(path, line, expression);
}

} // namespace diag
