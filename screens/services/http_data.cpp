/*
 * Sets the switches through their setters when the object is first asked for; later calls answer
 * the same object with whatever the setters have left in it since.
 */
#include "screens/services/http_data.h"

HttpData* HttpData::m_httpData = nullptr;

HttpData* HttpData::getInstance() {
    if (!m_httpData) {
        m_httpData = new HttpData();
        m_httpData->setIsReturn(false);
        m_httpData->setIsShowKey(false);
        m_httpData->setIsShowGold(true);
        m_httpData->setIsShowStart(2);
        m_httpData->setIsShowIcon(true);
        m_httpData->setIsShowEnd(0);
        m_httpData->setIsShowBuy(true);
        m_httpData->setIsShowRecmd(1);
        m_httpData->setIsShowFen(0);
        m_httpData->setIsShowJieRi(0);
    }
    return m_httpData;
}
