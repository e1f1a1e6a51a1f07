#pragma once

#include "platform/SerialObject.h"

// The kind of a model or drawing object, as GetObjectType reports it. Code that holds a
// CVoObject compares this number instead of testing run-time classes; property-grid rows carry
// it as their data word.
enum ObjectType : int {
    OBJECT_GENERIC = 0,
    OBJECT_LINE = 1,
    OBJECT_ELLIPSE = 2,
    OBJECT_POLYGON = 3,
    OBJECT_POLYLINE = 4,
    OBJECT_SPLINE = 5,
    OBJECT_TEXT = 6,
    OBJECT_METAFILE = 7,
    OBJECT_DATA_COLLECTION = 8,
    OBJECT_EQUIPMENT = 9,
    OBJECT_ASSEMBLY = 10,
    OBJECT_COMPONENT = 11,
    OBJECT_PAPER = 12,
    OBJECT_PANEL = 13,
    OBJECT_PROJECT = 14,
    OBJECT_VIEWPOINT = 15,
};

// The root of every persistent model and drawing object. It holds no data; derived classes
// override Serialize (without calling this one) and GetObjectType.
class CVoObject : public CSerialObject {
    DECLARE_SERIAL_CLASS(CVoObject)

    CVoObject() = default;
    ~CVoObject() override = default;

    void Serialize(Archive& ar) override;
    virtual ObjectType GetObjectType() const;

protected:
    CVoObject(const CVoObject&) = default;
    CVoObject& operator=(const CVoObject&) = default;
};
