// A plug-in session inside the test program: the host's state reset, the
// configuration a start-up reads, MdlMain called with an argument vector,
// and readers for what the start-up left (the general log's lines, the
// queued commands).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testSupport.h"

class ShellSession : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Defines a configuration variable at level System.
    void define(const char* name, const std::string& value);
    // Calls MdlMain with the plug-in's path as argv[0] and these arguments.
    void start(const std::vector<std::string>& args = {});
    // Runs the host's command loop once (the queued commands and key-ins).
    void runQueues();
    // The general log's lines without their time prefix.
    std::vector<std::string> logLines() const;
    // The lines of one section of the general log (without its begin and
    // end lines; empty when the section was not written).
    std::vector<std::string> section(const std::string& name) const;
    // The numbered lines of the start-up section without their numbers,
    // after checking that the numbers run from 1 without a gap.
    std::vector<std::string> steps() const;
    // The commands waiting in the host's queue: number and argument.
    std::vector<std::pair<unsigned, std::string>> queued() const;
    bool isQueued(unsigned command) const;

    testSupport::TempDir dir{"shell"};
};

// Whether a line equal to text is among the lines.
bool hasLine(const std::vector<std::string>& lines, const std::string& text);
