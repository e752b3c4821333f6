// A plug-in record with a log folder and the host's boxes, message centre
// and command queue emptied; users files written by the system's writer.
#pragma once
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "generalLog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "serverConfig.h"
#include "testSupport.h"
#include "tlFile.h"
#include "tlList.h"
#include "users.h"
#include "usersPassword.h"

// Gives each test that builds on it a cleared plug-in record, a log folder of its own and empty
// host queues and boxes. SetUp clears the shared state before it defines anything, and TearDown
// releases what the record points to before it is zeroed again. The static helpers build profiles
// and lists and copy out what the host recorded; the others write and read a users file in the
// test's folder. OtherLockHolder forks a second process to hold that file's lock, for tests of
// contention.
class UsersFixture : public ::testing::Test
{
protected:
    testSupport::TempDir dir{"users"};

    void SetUp() override
    {
        // The record is a global shared by the whole test program. It is zeroed first because the
        // fields set further down would be lost otherwise.
        std::memset(static_cast<void*>(&gSettings), 0, sizeof gSettings);
        msCfgVar_reset();
        define("TRELVAMOND_LOG_FILE_DIR", dir.str() + "/logs/");
        gSettings.bGraphicsMode = 1;
        gSettings.config.iLogFileDebugLevel = 2;  // the "*** " lines of the login
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearCommandQueue();
        dgnhost_resetOutput();
        // A server update of an earlier test asked for restarts: a check must not find those asked.
        serverConfig_clearRestartPlugin();
        serverConfig_clearRestartHost();
    }

    void TearDown() override
    {
        // Logs can be nested, so one call may not close the file. This has to happen before the
        // record is zeroed, which would lose the open file and the user list.
        while (gSettings.generalLogFile)
            generalLog_end(u"", 0);
        tlList_destroy(&gSettings.userList);
        dgnhost_resetTimers();  // the first login's timer
        msCfgVar_reset();
        std::memset(static_cast<void*>(&gSettings), 0, sizeof gSettings);
    }

    // A failed assertion here leaves this function only; the caller goes on, with the failure
    // recorded.
    static void define(const char* name, const std::string& value)
    {
        ASSERT_EQ(msCfgVar_define(testSupport::wide(name).c_str(), testSupport::wide(value).c_str(), CFGLEVEL_System),
                  SUCCESS);
    }

    // Without a password the password fields keep their zeros, which is how tests make a profile
    // that has none. The login and full name are copied unchecked, so they must fit the profile's
    // arrays.
    static UserProfile profile(const char* login, UserPrivilege privileges, const char* password = nullptr,
                               const char* fullName = "")
    {
        UserProfile p{};
        std::strcpy(p.login, login);
        std::strcpy(p.fullName, fullName);
        p.privileges = privileges;
        if (password)
            users_setPassword(&p, password, USERSPASSWORD_MIN_ITERATIONS);
        return p;
    }

    // Inserting at index -1 appends, so the list keeps the order of the vector and row numbers in
    // tests can be read from it. The caller destroys the list.
    static TLLIB_LINKEDLISTNODE* listOf(const std::vector<UserProfile>& users)
    {
        TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(UserProfile), 0, 0, 0);
        for (const UserProfile& u : users)
            tlList_insertAfterMemberIndex(list, -1, 1, &u);
        return list;
    }

    std::string usersPath() const { return (dir.path() / "Trelvamond.pwl").string(); }

    // Writes the users file and names it by _TRELVAMOND_USERS_FILE.
    void writeUsers(const std::vector<UserProfile>& users)
    {
        TLLIB_LINKEDLISTNODE* list = listOf(users);
        ASSERT_EQ(users_writeUserFile(testSupport::wide(usersPath()).c_str(), list), 0);
        tlList_destroy(&list);
        define("_TRELVAMOND_USERS_FILE", usersPath());
    }

    // Reads the file's lines into a new list (the caller destroys it).
    TLLIB_LINKEDLISTNODE* readUsers(int* result = nullptr)
    {
        TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(UserProfile), 0, 0, 0);
        int r = users_readUserFile(list, testSupport::wide(usersPath()).c_str());
        // The list is returned even when reading fails, so a test that cares must pass a result
        // pointer.
        if (result)
            *result = r;
        return list;
    }

    // The index must exist in the list, and the reference must not be used after the list is
    // destroyed.
    static const UserProfile& member(TLLIB_LINKEDLISTNODE* list, int index)
    {
        return *static_cast<UserProfile*>(tlList_getMemberByIndex(list, index));
    }

    // The records are copied, so that they can be compared after the host's boxes are cleared.
    static std::vector<MessageBoxRecord> boxes()
    {
        std::vector<MessageBoxRecord> all;
        for (int i = 0; i < dgnhost_messageBoxCount(); ++i)
            all.push_back(*dgnhost_getMessageBox(i));
        return all;
    }

    static std::vector<std::u16string> messageCentre()
    {
        std::vector<std::u16string> all;
        for (int i = 0; i < dgnhost_messageCenterCount(); ++i)
            all.push_back(dgnhost_getMessageCenterEntry(i)->brief);
        return all;
    }

    static bool queued(UInt64 command)
    {
        for (int i = 0; i < dgnhost_commandQueueCount(); ++i)
            if (dgnhost_getQueuedCommand(i)->commandNumber == command)
                return true;
        return false;
    }

    std::string generalLog() const { return testSupport::readFile(dir.path() / "logs" / "General.log"); }

    // Another process holding the users file's lock until the object goes.
    class OtherLockHolder
    {
    public:
        explicit OtherLockHolder(const std::string& guarded)
        {
            // On failure the process id stays -1 and holds() answers false; the destructor then
            // has no child to wait for.
            if (::pipe(m_toChild) != 0 || ::pipe(m_fromChild) != 0)
                return;
            // The child tries the lock, reports T or N through one pipe and then blocks on the
            // other. The constructor waits for that byte, so the lock is settled when it returns.
            m_pid = ::fork();
            if (m_pid == 0) {
                FILE* lock = tlFile_createLockFile(testSupport::wide(guarded).c_str(), u"other", u"OTHERPC", false);
                char c = lock ? 'T' : 'N';
                (void)!::write(m_fromChild[1], &c, 1);
                (void)!::read(m_toChild[0], &c, 1);
                ::_exit(0);
            }
            char c = 0;
            m_holds = m_pid > 0 && ::read(m_fromChild[0], &c, 1) == 1 && c == 'T';
        }
        ~OtherLockHolder()
        {
            // The byte wakes the child, which exits. Waiting for it ensures that it no longer
            // holds the lock when the destructor returns.
            if (m_pid > 0) {
                char c = 'x';
                (void)!::write(m_toChild[1], &c, 1);
                int status = 0;
                ::waitpid(m_pid, &status, 0);
            }
            // Descriptors of a pipe that was never made are still -1, for which close merely
            // returns an error.
            for (int fd : {m_toChild[0], m_toChild[1], m_fromChild[0], m_fromChild[1]})
                ::close(fd);
        }
        // Check this before relying on the lock: it is false if the fork, the pipes or the lock
        // itself failed.
        bool holds() const { return m_holds; }

    private:
        pid_t m_pid = -1;
        int m_toChild[2] = {-1, -1};
        int m_fromChild[2] = {-1, -1};
        bool m_holds = false;
    };
};
