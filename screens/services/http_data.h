// Built-in feature switches with values fixed in the build. One process-wide
// object, made on first use; only the gift-pack offers read `getIsShowBuy`.
#pragma once

// Plain storage behind virtual getters and setters: a new value is neither checked nor saved, so a
// change lasts only as long as the process.
class HttpData {
public:
    static HttpData* getInstance();

    virtual bool getIsReturn() const { return m_IsReturn; }
    virtual void setIsReturn(bool v) { m_IsReturn = v; }
    virtual bool getIsShowKey() const { return m_IsShowKey; }
    virtual void setIsShowKey(bool v) { m_IsShowKey = v; }
    virtual bool getIsShowGold() const { return m_IsShowGold; }
    virtual void setIsShowGold(bool v) { m_IsShowGold = v; }
    virtual int getIsShowStart() const { return m_IsShowStart; }
    virtual void setIsShowStart(int v) { m_IsShowStart = v; }
    virtual bool getIsShowIcon() const { return m_IsShowIcon; }
    virtual void setIsShowIcon(bool v) { m_IsShowIcon = v; }
    virtual bool getIsShowBuy() const { return m_IsShowBuy; }
    virtual void setIsShowBuy(bool v) { m_IsShowBuy = v; }
    virtual int getIsShowEnd() const { return m_IsShowEnd; }
    virtual void setIsShowEnd(int v) { m_IsShowEnd = v; }
    virtual int getIsShowRecmd() const { return m_IsShowRecmd; }
    virtual void setIsShowRecmd(int v) { m_IsShowRecmd = v; }
    virtual int getIsShowFen() const { return m_IsShowFen; }
    virtual void setIsShowFen(int v) { m_IsShowFen = v; }
    virtual int getIsShowJieRi() const { return m_IsShowJieRi; }
    virtual void setIsShowJieRi(int v) { m_IsShowJieRi = v; }

    // Null until the first getInstance call, which creates the object and fills it, so reach the
    // switches through that call.
    static HttpData* m_httpData;

private:
    // With constructor and destructor private, code outside the class can neither make a second
    // object nor delete this one.
    HttpData() = default;
    // Never destroyed (lives as long as the process).
    ~HttpData() = default;

    // These starting values last only until getInstance has run its setters: m_IsShowBuy begins
    // false here but is true for callers. Change a default there, not here.
    bool m_IsReturn = false;
    bool m_IsShowKey = false;
    bool m_IsShowGold = false;
    int m_IsShowStart = 0;
    bool m_IsShowIcon = false;
    bool m_IsShowBuy = false;
    int m_IsShowEnd = 0;
    int m_IsShowRecmd = 0;
    int m_IsShowFen = 0;
    int m_IsShowJieRi = 0;
};
