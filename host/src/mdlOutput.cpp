#include "msOutput.h"
#include "msOutputDriver.h"

#include <cstdio>
#include <vector>

#include "msResourcePrivate.h"

namespace {

struct OutputState
{
    WString fields[MSG_FIELD_Count + 1];
    std::vector<MessageCenterRecord> centre;
    bool echo = false;
};

OutputState& state()
{
    static OutputState s;
    return s;
}

void echoLine(const char* tag, const WString& text)
{
    if (!state().echo)
        return;
    std::printf("%s%s\n", tag, AString(text.c_str()).c_str());
    std::fflush(stdout);
}

}  // namespace

StatusInt mdlOutput_printf(int field, const WChar* text)
{
    if (field < 1 || field > MSG_FIELD_Count)
        return ERROR;
    state().fields[field] = text ? text : u"";
    echoLine("[field] ", state().fields[field]);
    return SUCCESS;
}

void mdlOutput_prompt(const WChar* text) { mdlOutput_printf(MSG_FIELD_Prompt, text); }

void mdlOutput_command(const WChar* text) { mdlOutput_printf(MSG_FIELD_Command, text); }

StatusInt mdlOutput_rscPrintf(int field, RscFile* file, long listId, int number)
{
    const WString* text = rscPrivate_findMessage(file, listId, number);
    if (!text || field < 1 || field > MSG_FIELD_Count)
        return ERROR;
    return mdlOutput_printf(field, text->c_str());
}

void mdlOutput_error(const WChar* text)
{
    WString t = text ? text : u"";
    state().fields[MSG_FIELD_Error] = t;
    state().centre.push_back(MessageCenterRecord{OUTPUTMESSAGE_PRIORITY_Error, t, WString(), OUTPUTMESSAGE_ALERT_None});
    echoLine("[error] ", t);
}

void mdlOutput_messageCenter(int priority, const WChar* brief, const WChar* detail, int alertType)
{
    MessageCenterRecord r{priority, WString(brief ? brief : u""), WString(detail ? detail : u""), alertType};
    state().fields[MSG_FIELD_Status] = r.brief;
    state().centre.push_back(r);
    echoLine("[message] ", r.brief);
    if (!r.detail.empty())
        echoLine("          ", r.detail);
}

WString dgnhost_getMessageField(int field)
{
    if (field < 1 || field > MSG_FIELD_Count)
        return WString();
    return state().fields[field];
}

int dgnhost_messageCenterCount() { return static_cast<int>(state().centre.size()); }

const MessageCenterRecord* dgnhost_getMessageCenterEntry(int index)
{
    auto& c = state().centre;
    if (index < 0)
        index += static_cast<int>(c.size());
    if (index < 0 || index >= static_cast<int>(c.size()))
        return nullptr;
    return &c[static_cast<size_t>(index)];
}

void dgnhost_resetOutput()
{
    for (auto& f : state().fields)
        f.clear();
    state().centre.clear();
}

void dgnhost_setOutputEcho(bool echo) { state().echo = echo; }
