// What an installed client gives a dgnhost session: the client
// configuration file in the client folder and the host's application
// configuration file (in the workspace's application folder) that includes
// it, so that the start-up's client installation check passes without a
// question.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace testSupport {

// Writes below `workspace` (the session's MSDIR: the application file is
// config/appl/Trelvamond.cfg) and `clientDir` (Config/Client.cfg, with the
// program-files folder bin/). Folders are given with a trailing "/".
// Answers the workspace folder with a trailing "/", for MSDIR.
inline std::string writeClientInstallation(const std::filesystem::path& workspace, const std::string& serverDir,
                                           const std::string& clientDir)
{
    std::filesystem::path client(clientDir);
    std::filesystem::create_directories(client / "Config");
    std::filesystem::create_directories(client / "bin");
    std::filesystem::path clientFile = client / "Config" / "Client.cfg";
    std::ofstream(clientFile, std::ios::binary) << "# Trelvamond client configuration file.\n"
                                                << "TRELVAMOND_CLIENT_DIR = " << clientDir << "\n"
                                                << "TRELVAMOND_SERVER_DIR = " << serverDir << "\n"
                                                << "TRELVAMOND_CLIENT_BIN_PATH = $(TRELVAMOND_CLIENT_DIR)bin/\n";
    std::filesystem::path appl = workspace / "config" / "appl";
    std::filesystem::create_directories(appl);
    std::ofstream(appl / "Trelvamond.cfg", std::ios::binary)
        << "# Includes the client configuration file of this installation.\n"
        << "%if exists (" << clientFile.string() << ")\n"
        << "\t%include " << clientFile.string() << "\n"
        << "%endif\n";
    return workspace.string() + "/";
}

// A client installed below `folder` (workspace/, server/, client/) for the
// sessions started during the object's life: MSDIR is set in the
// environment and put back as it was at the end.
class InstalledClient
{
public:
    explicit InstalledClient(const std::filesystem::path& folder)
    {
        const char* old = std::getenv("MSDIR");
        if (old)
            saved = old;
        setenv("MSDIR",
               writeClientInstallation(folder / "workspace", (folder / "server").string() + "/",
                                       (folder / "client").string() + "/")
                   .c_str(),
               1);
    }
    ~InstalledClient() { saved ? setenv("MSDIR", saved->c_str(), 1) : unsetenv("MSDIR"); }
    InstalledClient(const InstalledClient&) = delete;
    InstalledClient& operator=(const InstalledClient&) = delete;

private:
    std::optional<std::string> saved;
};

}  // namespace testSupport
