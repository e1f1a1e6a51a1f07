#pragma once

#include <cstdint>
#include <string>

#include "platform/SerialObject.h"

// One symbol reference chosen by the symbol rules: the tag of a library symbol, its shift from the
// reference point of the assembly symbol in whole millimetres, and a direction text that is kept
// and handed on but read by nobody.
class CVoSldSymbolElement : public CSerialObject {
    DECLARE_SERIAL_CLASS(CVoSldSymbolElement)

    CVoSldSymbolElement() = default;
    CVoSldSymbolElement(std::string strTag, std::int32_t nOffsetX, std::int32_t nOffsetY, std::string strDirection);
    CVoSldSymbolElement(const CVoSldSymbolElement&) = default;
    CVoSldSymbolElement& operator=(const CVoSldSymbolElement&) = default;
    ~CVoSldSymbolElement() override = default;

    // Tag, OffsetX, OffsetY (two 32-bit integers), Direction.
    void Serialize(Archive& ar) override;

    bool operator==(const CVoSldSymbolElement& other) const noexcept;

    const std::string& GetTag() const noexcept { return m_strTag; }
    void SetTag(std::string strTag) { m_strTag = std::move(strTag); }
    std::int32_t GetOffsetX() const noexcept { return m_nOffsetX; }
    void SetOffsetX(std::int32_t nOffsetX) noexcept { m_nOffsetX = nOffsetX; }
    std::int32_t GetOffsetY() const noexcept { return m_nOffsetY; }
    void SetOffsetY(std::int32_t nOffsetY) noexcept { m_nOffsetY = nOffsetY; }
    const std::string& GetDirection() const noexcept { return m_strDirection; }
    void SetDirection(std::string strDirection) { m_strDirection = std::move(strDirection); }

private:
    std::string m_strTag;
    std::int32_t m_nOffsetX = 0;
    std::int32_t m_nOffsetY = 0;
    std::string m_strDirection;
};
