// The plug-in's environment for a session on a copy of the example server
// in a temporary folder (server, client, application data, logs and the
// host's workspace with the installed client), set for the object's life
// and put back as it was at the end.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clientInstallation.h"
#include "testSupport.h"

namespace testSupport {

class ExampleEnvironment
{
public:
    explicit ExampleEnvironment(const TempDir& dir)
    {
        set("TRELVAMOND_SERVER_DIR", (dir / "server").string() + "/");
        set("APPDATA", (dir / "appdata").string());
        set("TRELVAMOND_CLIENT_DIR", (dir / "client").string() + "/");
        set("TRELVAMOND_LOG_FILE_DIR", dir.str());
        set("TRELVAMOND_LOG_FILE", (dir / "General.log").string());
        set("MSDIR", writeClientInstallation(dir / "workspace", (dir / "server").string() + "/",
                                             (dir / "client").string() + "/"));
    }
    ~ExampleEnvironment()
    {
        for (const auto& [name, value] : saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    void set(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

}  // namespace testSupport
