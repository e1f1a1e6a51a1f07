/*
 * Builds one collection of drawing primitives from fixed coordinates, so a given variant yields
 * the same geometry and name each time. Each primitive is created, given its geometry and then
 * moved into the collection, which the caller receives as its owner. The variant acts only through
 * a shift in x and the number in the name.
 */
#pragma once

#include <memory>
#include <utility>

#include "drawing/DataCollection.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataPolyline.h"
#include "drawing/DataSpline.h"
#include "drawing/DataText.h"
#include "platform/Text.h"

// A contactor as the symbol library draws it: frame, six poles with their contacts and terminal
// marks, coil, auxiliary arc, spring, an arrow and the device name -KM<variant + 1>; about thirty
// primitives. Variants differ in the width of the frame and where the poles stand.
inline std::unique_ptr<CVoDataCollection> MakeContactorSymbol(int variant = 0)
{
    const auto line = [](int x1, int y1, int x2, int y2) {
        auto data = std::make_unique<CVoDataLine>();
        data->SetStart(x1, y1);
        data->SetEnd(x2, y2);
        return data;
    };
    auto symbol = std::make_unique<CVoDataCollection>();
    // For variants from 0 up this runs from 0 to 4000 in steps of 250 and starts over at 17, so
    // variants 0 and 17 share their geometry and differ in the name alone.
    const int shift = (variant % 17) * 250;
    auto frame = CVoDataPolygon::CreateRectangle(-5000, -7500, 5000 + shift, 7500, false, 0, 0, 0);
    // Has to come before the move below, which leaves frame empty.
    frame->SetDataID(DATAID_SYMBOL_FRAME);
    symbol->AddData(std::move(frame));
    for (int i = 0; i < 6; ++i) {
        // The poles move with the right edge of the frame while its left edge stays at -5000. The
        // contact of the last pole ends at 3750 + 1250 + shift, exactly on that right edge.
        const int x = -3750 + i * 1500 + shift;
        symbol->AddData(line(x, 7500, x, 5000));
        symbol->AddData(line(x, -5000, x, -7500));
        auto contact = std::make_unique<CVoDataPolyline>();
        contact->AddPoint(x, 5000);
        contact->AddPoint(x + 1250, 2500);
        contact->AddPoint(x + 1250, 2250);
        symbol->AddData(std::move(contact));
        symbol->AddData(line(x - 250, -5000, x + 250, -5000));
    }
    symbol->AddData(CVoDataPolygon::CreateRectangle(-2500, -2500, 2500, 0, true, 0, RGB(255, 255, 255), 350));
    auto terminal = std::make_unique<CVoDataEllipse>();
    terminal->m_ptReference = CPoint(0, -5000);
    terminal->m_nRadiusX = 500;
    terminal->m_nRadiusY = 500;
    terminal->SetFilled(true);
    symbol->AddData(std::move(terminal));
    auto arc = std::make_unique<CVoDataEllipse>();
    arc->m_ptReference = CPoint(2500, 1250);
    arc->m_nRadiusX = 1250;
    arc->m_nRadiusY = 750;
    arc->m_dStartAngle = 90.0;
    arc->m_dEndAngle = 270.0;
    symbol->AddData(std::move(arc));
    auto spring = std::make_unique<CVoDataSpline>();
    for (int i = 0; i < 7; ++i)
        spring->AddPoint(-4500 + i * 750, (i % 2) ? 1000 : 0);
    symbol->AddData(std::move(spring));
    auto arrow = std::make_unique<CVoDataPolygon>();
    arrow->SetVertices({CPoint(-250, 3000), CPoint(250, 3000), CPoint(0, 3750)});
    symbol->AddData(std::move(arrow));
    auto name =
        CVoDataText::CreateText(Format("-KM%d", variant + 1), 5750 + shift, 0, 2500, HALIGN_LEFT, VALIGN_MIDDLE);
    name->SetFormula("[DeviceName]");
    symbol->AddData(std::move(name));
    return symbol;
}
