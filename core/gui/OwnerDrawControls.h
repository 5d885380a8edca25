#pragma once
// The program's own flat buttons and combo boxes of the toolbars: a face
// colour, a caption, an optional bitmap and an optional raised edge, drawn by
// the program (DrawItem) once the control is created owner-drawn. The "smart"
// variants carry a font of their own, made when their window is created.
#include <QComboBox>
#include <QFont>
#include <QPixmap>
#include <QPushButton>

#include <cstdint>
#include <optional>
#include <string>

class QPainter;

// A colour as the platform writes it: red in the low byte, then green, then blue.
using COLORREF = std::uint32_t;
QColor ColorFromRef(COLORREF colour);

// Item states of an owner-draw record.
constexpr unsigned ODS_SELECTED = 0x0001;
constexpr unsigned ODS_DISABLED = 0x0004;
constexpr unsigned ODS_FOCUS = 0x0010;

// Background of a disabled owner-drawn control.
constexpr COLORREF kDisabledFace = 0xECECEC;

// What an owner-drawn control paints with.
struct DrawItemRecord {
    unsigned itemState = 0;
    QPainter* painter = nullptr;
    QRect rect;
};

// The item state of a control as it is now.
unsigned ItemStateOf(const QWidget& control);

// Draws the platform's raised edge (outer and inner bevel) around a rectangle.
void DrawRaisedEdge(QPainter& painter, const QRect& rect);

// Bitmaps by resource number: registered ones first, then
// <program folder>/resources/bitmaps/<id>.png or <program folder>/bitmaps/<id>.png.
// A null pixmap when there is none.
QPixmap LoadBitmapResource(int id);
void RegisterBitmapResource(int id, const QPixmap& bitmap);

// Whether the system uses double-byte character sets; the smart controls then
// take the system font. Off on this platform unless set.
bool IsDbcsEnabled();
void SetDbcsEnabled(bool enabled);

class CButtonExt : public QPushButton {
public:
    CButtonExt();

    // Creates the control's window: a child of parent at rect with the
    // caption as its window text; ownerDraw selects the program's drawing.
    // False when the creation handler refuses.
    bool Create(const std::string& caption, bool ownerDraw, const QRect& rect, QWidget* parent, int id);
    // Takes the window down again; the object and its members stay.
    void DestroyWindow();
    bool IsWindowCreated() const { return m_created; }
    bool IsOwnerDraw() const { return m_ownerDraw; }

    virtual void DrawItem(const DrawItemRecord& record);
    // The caption's width and height in the control's current font.
    QSize GetCaptionExtent() const;

    int m_stripeFlag = 0;     // 0: a white stripe at the left of a caption-only button
    int m_entryType = 0;      // 0 button
    int m_layoutKind = -1;    // layout of the owning toolbar
    int m_toolbarIndex = -1;  // position in the owning toolbar
    int m_layoutIndex = -1;   // position in the layout table
    int m_edgeFlag = 0;       // > 0: raised edge
    int m_commandId = 0;
    COLORREF m_faceColour = 0;
    int m_bitmapGap = 0;      // pixels between bitmap and text
    int m_leftMargin = 3;     // x of the bitmap
    QPixmap m_bitmap;         // null: caption only
    QWidget* m_owner = nullptr;
    std::string m_caption;

protected:
    // The window is being created; false fails the creation.
    virtual bool OnCreate() { return true; }
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_created = false;
    bool m_ownerDraw = false;
};

class CSmartButtonExt : public CButtonExt {
public:
    // Gives the control its own font (or the system font on DBCS systems);
    // the font made first is kept for later creations. 1 on success.
    int CreateSmartFont(int height, int weight, const std::string& faceName);

    std::optional<QFont> m_font;
    int m_fontHeight = -12;
    int m_fontWeight = 400;
    std::string m_faceName = "Arial";

protected:
    bool OnCreate() override;
};

class CComboBoxExt : public QComboBox {
public:
    CComboBoxExt();

    bool Create(bool ownerDraw, const QRect& rect, QWidget* parent, int id);
    void DestroyWindow();
    bool IsWindowCreated() const { return m_created; }

    virtual void DrawItem(const DrawItemRecord& record);

    int m_entryType = 0;
    int m_layoutKind = -1;
    int m_toolbarIndex = -1;
    int m_layoutIndex = -1;
    int m_commandId = 0;
    COLORREF m_faceColour = 0;
    QWidget* m_owner = nullptr;
    std::string m_caption;

protected:
    virtual bool OnCreate() { return true; }
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_created = false;
    bool m_ownerDraw = false;
};

class CSmartComboBox : public CComboBoxExt {
public:
    int CreateSmartFont(int height, int weight, const std::string& faceName);

    std::optional<QFont> m_font;
    int m_fontHeight = -10;
    int m_fontWeight = 400;
    std::string m_faceName = "Arial";

protected:
    bool OnCreate() override;
};

// Builds a font from a height in logical units (negative: character height),
// a weight (400 normal, 700 bold) and a face name.
QFont MakeLogicalFont(int height, int weight, const std::string& faceName);
