#pragma once

#include <string>
#include <utility>

// One line of a design rule check report: a header, a finding or a count line. A finding names
// the component or installation object it is about; other lines name none (-1).
class CVoDesignRuleCheckError {
public:
    explicit CVoDesignRuleCheckError(std::string strText, int nObjectID = -1)
        : m_strText(std::move(strText)), m_nObjectID(nObjectID)
    {
    }

    std::string GetMessage() const { return m_strText; }
    int GetObjectId() const noexcept { return m_nObjectID; }

private:
    std::string m_strText;
    int m_nObjectID;
};
