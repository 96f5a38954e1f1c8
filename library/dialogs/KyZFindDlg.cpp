/*
 * Searches a table by a field, a comparison and a text, shows the rows in a grid and hands back
 * the values of the chosen row. Execute checks the configuration, fills the field list, restores
 * the last search through FormShow, runs the window and ends in FormClose, which takes the row and
 * saves the search. Search has BuildSQL make the statement and its parameters and opens FDataSet,
 * whose AfterOpen runs ApplyColumns. The order of FFields ties it together: column i of the result
 * belongs to FFields[i].
 */
#include "KyZFindDlg.h"

#include "DataSource.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyControls.h"
#include "KyDBGrid.h"
#include "KyIniFile.h"
#include "KyInputDlgForm.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyZQuery.h"
#include "Params.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QToolButton>

namespace {

const int MinWidth = 500;
const int MinHeight = 300;

// Returned by reference so that SetKyZFindSettingsFileName can write through it; empty means that
// no other file name was given.
QString& settingsFileOverride()
{
    static QString name;
    return name;
}

// The window: every time it shows it tells the dialog, which then gives the focus and may search.
class FindWindow : public KyInputDlgForm {
public:
    std::function<void()> onShown;

protected:
    void showEvent(QShowEvent* event) override
    {
        KyInputDlgForm::showEvent(event);
        // Spontaneous events come from the window system, for example when a minimized window is
        // restored; they must not move the focus or search again.
        if (!event->spontaneous() && onShown) {
            // An exception must not travel through Qt's event delivery, so it is reported here.
            try {
                onShown();
            } catch (...) {
                HandleControlException();
            }
        }
    }
};

// The glyph of the search button (the resource "KyZFindDlg_ButtonFind"): a magnifier.
QPixmap buttonFindGlyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.6));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(QColor(90, 60, 20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    return pixmap;
}

// The types CheckConfiguration lets through. A type added here also needs a look at bindEqual,
// where whatever has no case of its own is bound as text.
bool isAcceptedType(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftSmallint:
    case ftInteger:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftFixedChar: return true;
    default: return false;
    }
}

// A typed word of "Contendo as palavras" matches only as itself: LIKE's wildcards and its escape
// character lose their meaning.
QString escapeLike(const QString& word)
{
    // For example 50%_a becomes 50\%\_a, which finds only that very text.
    QString out;
    out.reserve(word.size());
    for (const QChar c : word) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// "Começado com" and "Contendo" keep % and _ as the user's wildcards, as the filter dialog does; a
// backslash stands for itself instead of escaping the next character.
QString escapeBackslash(QString text)
{
    // For example C:\dir% becomes C:\\dir%, with the percent sign still a wildcard.
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
}

// Used for "Igual a" only. The text is converted to the type of the field, so the comparison is
// between values and not spellings: 007 and 7 look for the same integer.
void bindEqual(Param& param, TFieldType type, const QString& text)
{
    switch (type) {
    case ftSmallint:
    case ftInteger: param.setAsInteger(StrToInt(text)); break;
    case ftFloat:
    case ftBCD: param.setAsFloat(StrToFloat(text)); break;
    // Money is compared exactly, as a decimal.
    case ftCurrency: param.setAsCurrency(StrToCurr(text)); break;
    case ftDate: param.setAsDate(StrToDate(text)); break;
    case ftTime: param.setAsTime(StrToTime(text)); break;
    case ftDateTime: param.setAsDateTime(StrToDateTime(text)); break;
    default: param.setAsString(text); break;
    }
}

QString applyCase(const QString& text, TEditCharCase charCase)
{
    switch (charCase) {
    case ecUpperCase: return text.toUpper();
    case ecLowerCase: return text.toLower();
    default: return text;
    }
}

} // namespace

QString KyZFindCompCaption(TKyZFindComp comp)
{
    switch (comp) {
    case fcEqual: return QStringLiteral("Igual a");
    case fcStartingWith: return QStringLiteral("Começado com");
    case fcContaining: return QStringLiteral("Contendo");
    case fcContainingWords: return QStringLiteral("Contendo as palavras");
    }
    return QString();
}

QString KyZFindSettingsFileName()
{
    // The name given by the program wins. Otherwise the file sits beside the executable when that
    // directory can be written, and in the user's configuration directory when it cannot.
    // completeBaseName drops just the last extension: app.exe gives app.find.
    if (!settingsFileOverride().isEmpty())
        return settingsFileOverride();
    const QFileInfo program(QCoreApplication::applicationFilePath());
    if (QFileInfo(program.absolutePath()).isWritable())
        return program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".find");
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // The configuration directory may not exist yet, and writing the file would then fail.
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".find");
}

void SetKyZFindSettingsFileName(const QString& fileName)
{
    settingsFileOverride() = fileName;
}

// ---- TKyZFindField ----

QString TKyZFindField::DisplayName() const
{
    if (!FDisplayLabel.isEmpty())
        return FDisplayLabel;
    if (!FFieldName.isEmpty())
        return FFieldName;
    return FOrigin;
}

int TKyZFindField::AsInteger() const
{
    // FValue is text taken from the chosen row. Text that is no number, an empty one included,
    // reads as 0; AsFloat and AsCurrency fall back in the same way.
    return TryStrToInt(FValue).value_or(0);
}

double TKyZFindField::AsFloat() const
{
    return TryStrToFloat(FValue).value_or(0.0);
}

Currency TKyZFindField::AsCurrency() const
{
    return TryStrToCurr(FValue).value_or(Currency());
}

TDateTime TKyZFindField::AsDateTime() const
{
    // Tries the fullest form first, then a date alone, then a time alone; text that fits none of
    // them gives a default TDateTime.
    if (const auto v = TryStrToDateTime(FValue))
        return *v;
    if (const auto v = TryStrToDate(FValue))
        return *v;
    return TryStrToTime(FValue).value_or(TDateTime());
}

TKyZFindField& TKyZFindFields::Add()
{
    // Each field is allocated on its own, so references handed out by Add stay valid when the list
    // grows.
    FItems.push_back(std::make_unique<TKyZFindField>());
    return *FItems.back();
}

// ---- TKyZFindDlg ----

TKyZFindDlg::TKyZFindDlg(QObject* owner) : QObject(owner)
{
    FDataSet = new TKyZReadOnlyQuery(this);
    FDataSet->setObjectName(QStringLiteral("DataSet"));
    FDataSource = new DataSource(FDataSet, this);
    // Runs after every opening, so the display settings are applied anew to each search's result.
    FDataSet->AfterOpen = [this](::DataSet&) { ApplyColumns(); };

    auto* form = new FindWindow;
    FForm = form;
    form->setObjectName(QStringLiteral("KyZFindDlg"));
    form->setWindowStyle(bsSizeable, biSystemMenu, fsNormal);
    form->setMinimumSize(MinWidth, MinHeight);
    // expandedTo keeps the maximum from falling below the minimum on a very small screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        form->setMaximumSize(screen->availableGeometry().size().expandedTo(QSize(MinWidth, MinHeight)));
    form->resize(MinWidth, MinHeight);
    form->onResize = [this] { LayoutControls(); };
    form->onShown = [this] { FormShown(); };

    FCbxField = new QComboBox(form);
    FCbxField->setObjectName(QStringLiteral("cbxField"));
    FCbxField->setEditable(false);
    FCbxField->resize(130, FCbxField->sizeHint().height());
    FCbxField->setToolTip(QStringLiteral("Escolha o campo"));

    FCbxComp = new QComboBox(form);
    FCbxComp->setObjectName(QStringLiteral("cbxComp"));
    FCbxComp->setEditable(false);
    for (int i = 0; i < KyZFindCompCount; ++i)
        FCbxComp->addItem(KyZFindCompCaption(TKyZFindComp(i)));
    FCbxComp->resize(130, FCbxComp->sizeHint().height());
    FCbxComp->setToolTip(QStringLiteral("Escolha o tipo de pesquisa"));

    FEdtText = new QLineEdit(form);
    FEdtText->setObjectName(QStringLiteral("edtText"));
    FEdtText->setToolTip(QStringLiteral("Digite aqui o conteúdo da pesquisa\ne pressione ENTER"));
    FEdtText->resize(100, FCbxField->height());
    // textEdited comes only from the user's typing, so the setText below does not call this again.
    // setText also moves the cursor to the end, hence its saved position is put back.
    connect(FEdtText, &QLineEdit::textEdited, FEdtText, [this](const QString& text) {
        const QString cased = applyCase(text, FCharCase);
        if (cased != text) {
            const int cursor = FEdtText->cursorPosition();
            FEdtText->setText(cased);
            FEdtText->setCursorPosition(cursor);
        }
    });

    FBtnFind = new QToolButton(form);
    FBtnFind->setObjectName(QStringLiteral("btnFind"));
    FBtnFind->setIcon(QIcon(buttonFindGlyph()));
    FBtnFind->setToolTip(QStringLiteral("Localizar agora"));
    // Reached by Tab but not by a click, so clicking the button leaves the focus in the text box.
    FBtnFind->setFocusPolicy(Qt::TabFocus);
    FBtnFind->resize(FEdtText->height(), FEdtText->height());
    KyConnect(FBtnFind, &QToolButton::clicked, this, [this] { Search(); });

    FGrid = new TKyDBGrid(form);
    FGrid->setObjectName(QStringLiteral("grdResult"));
    FGrid->setReadOnly(true);
    FGrid->setOptions(FGrid->Options().with(dgEditing, false).with(dgTabs, false));
    FGrid->setExOptions(FGrid->ExOptions().with(dgCurrentRowColor, true).with(dgZebraColor, true));
    FGrid->setDataSource(FDataSource);
    // A double click on a row counts as OK, but only once a search has found rows and enabled the
    // button.
    FGrid->OnDblClick = [this](TDBGrid&) {
        if (FBtnOk->isEnabled())
            FBtnOk->click();
    };

    FBtnCad = new QPushButton(QStringLiteral("&Cadastrar"), form);
    FBtnCad->setObjectName(QStringLiteral("btnCad"));
    FBtnCad->resize(75, 25);
    // Taking the focus must not make this the default button, a role that belongs to OK.
    FBtnCad->setAutoDefault(false);
    FBtnCad->hide();
    // The two handlers are independent: when both are set both run, OnCad first.
    KyConnect(FBtnCad, &QPushButton::clicked, this, [this] {
        if (OnCad)
            OnCad();
        if (OnCadProc)
            OnCadProc();
    });

    FBtnOk = form->addOkButton();
    FBtnCancel = form->addCancelButton();

    FPnlStatus = new QLabel(form);
    FPnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    FPnlStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FPnlStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FPnlStatus->setIndent(5);
    FPnlStatus->hide();

    // Key preview: the window sees every key of its controls first.
    form->installEventFilter(this);
    // Covers the controls that exist at this point; one created later needs the filter installed
    // for itself, or its keys do not reach OnKeyDown.
    for (QWidget* w : form->findChildren<QWidget*>())
        w->installEventFilter(this);
    FGrid->viewport()->installEventFilter(this);
}

TKyZFindDlg::~TKyZFindDlg()
{
    // The grid goes with the form, while the data source is owned by this object and goes later,
    // so the two are separated first.
    FGrid->setDataSource(nullptr);
    // The form has no parent to delete it. It goes here, while the members its callbacks use still
    // exist.
    delete FForm;
}

SqlConnection* TKyZFindDlg::Connection() const
{
    return FConnection;
}

void TKyZFindDlg::setConnection(SqlConnection* connection)
{
    FConnection = connection;
    FDataSet->setConnection(connection);
}

void TKyZFindDlg::setTitle(const QString& title)
{
    FTitle = title;
    FForm->setWindowTitle(title);
}

void TKyZFindDlg::setFontName(const QString& fontName)
{
    FFontName = fontName;
    // An empty name is remembered but leaves the form's present font alone.
    if (!fontName.isEmpty()) {
        QFont font = FForm->font();
        font.setFamily(fontName);
        FForm->setFont(font);
    }
}

int TKyZFindDlg::Width() const
{
    return FForm->width();
}

void TKyZFindDlg::setWidth(int width)
{
    FForm->resize(std::max(width, MinWidth), FForm->height());
}

int TKyZFindDlg::Height() const
{
    return FForm->height();
}

void TKyZFindDlg::setHeight(int height)
{
    FForm->resize(FForm->width(), std::max(height, MinHeight));
}

void TKyZFindDlg::setCharCase(TEditCharCase charCase)
{
    FCharCase = charCase;
    // Text already in the box is converted too, as the textEdited handler sees only what is typed
    // from now on.
    FEdtText->setText(applyCase(FEdtText->text(), charCase));
}

void TKyZFindDlg::setStatus(const QString& status)
{
    FStatus = status;
    FPnlStatus->setText(status);
    FPnlStatus->setVisible(!status.isEmpty());
    // A visible status line takes 20 pixels at the bottom, so the buttons and the grid have to
    // move.
    LayoutControls();
}

TKyZFindField& TKyZFindDlg::AddField(const TKyZFindColumn& Coluna)
{
    // The order of these calls is the order of the columns in the SELECT, on which ApplyColumns
    // and FormClose rely.
    TKyZFindField& field = FFields.Add();
    field.setFieldName(Coluna.Campo.Text);
    field.setDataType(Coluna.Tipo);
    field.setDisplayLabel(Coluna.Rotulo.Text);
    field.setDisplayFormat(Coluna.Formato.Text);
    field.setDisplayWidth(Coluna.Largura);
    field.setOrigin(Coluna.Origem.Text);
    return field;
}

TKyZFindField& TKyZFindDlg::FieldByName(const QString& FieldName)
{
    // Letter case is ignored and the first match wins. An unknown name raises, so the caller gets
    // a real field or an exception.
    for (int i = 0; i < FFields.Count(); ++i)
        if (FFields[i].FieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            return FFields[i];
    RaiseErrorFmt(QStringLiteral("Campo não encontrado: '%s'"), {FieldName.toUpper()});
}

// Runs before Execute touches the window and raises at the first problem found. The empty field
// name is checked because BuildSQL uses the name as a column alias.
void TKyZFindDlg::CheckConfiguration()
{
    auto missing = [](const char* property) {
        RaiseErrorFmt(QStringLiteral("Propriedade não configurada: '%s'"), {QString::fromLatin1(property)});
    };
    if (!FConnection)
        missing("Connection");
    if (FTableName.isEmpty())
        missing("TableName");
    if (FFields.Count() == 0)
        missing("Fields");
    for (int i = 0; i < FFields.Count(); ++i) {
        const TKyZFindField& field = FFields[i];
        if (!isAcceptedType(field.DataType()))
            RaiseErrorFmt(QStringLiteral("O campo '%s' é de um tipo não suportado"), {field.DisplayName()});
        if (field.FieldName().isEmpty())
            missing("FieldName");
    }
}

void TKyZFindDlg::LayoutControls()
{
    const int clientWidth = FForm->width();
    const int clientHeight = FForm->height();
    FCbxField->move(10, 10);
    FCbxComp->move(FCbxField->x() + FCbxField->width() + 10, 10);
    const int textLeft = FCbxComp->x() + FCbxComp->width() + 10;
    // The text box takes what the other controls leave, never less than 0. In a window 500 wide,
    // with both lists at 130 and a button of 25, it starts at 290 and gets 500 - 15 - 25 - 290 =
    // 170.
    FEdtText->setGeometry(textLeft, 10, std::max(0, clientWidth - 15 - FBtnFind->width() - textLeft),
                          FEdtText->height());
    FBtnFind->setGeometry(FEdtText->x() + FEdtText->width() + 5, FEdtText->y(), FEdtText->height(), FEdtText->height());

    FPnlStatus->setGeometry(0, clientHeight - 20, clientWidth, 20);
    // Works upwards from the bottom: in a window 300 high the buttons sit at 265, or at 245 with a
    // status line. With the grid starting at 45 that leaves it 210 or 190 pixels.
    int y = clientHeight - 35;
    if (!FStatus.isEmpty())
        y -= FPnlStatus->height();
    FBtnCad->move(10, y);
    FBtnOk->move(clientWidth - 165, y);
    FBtnCancel->move(FBtnOk->x() + FBtnOk->width() + 5, y);
    const int gridTop = FCbxField->y() + FCbxField->height() + 10;
    FGrid->setGeometry(10, gridTop, clientWidth - 20, std::max(0, y - gridTop - 10));
}

QString TKyZFindDlg::SettingsSection() const
{
    // Each table and user has a section of its own, such as CLIENTES:7; with no user known the
    // section is the bare name and is shared. FormShow and FormClose must both use this, or a
    // saved search would not be found again.
    const QString section = FIniSection.isEmpty() ? FTableName : FIniSection;
    const QString user = FUser.isEmpty() ? GetSession().GetAsString(QStringLiteral("Usuario_Id")) : FUser;
    return user.isEmpty() ? section : section + QLatin1Char(':') + user;
}

bool TKyZFindDlg::Execute()
{
    CheckConfiguration();
    FBtnCad->setVisible(OnCad || OnCadProc);
    LayoutControls();
    FCbxField->clear();
    // Hidden and non-searchable fields are left out, so a position in the list is not a position
    // in FFields. The item carries the real index: with field 1 of three hidden, the second entry
    // holds 2.
    for (int i = 0; i < FFields.Count(); ++i) {
        const TKyZFindField& field = FFields[i];
        if (field.Visible() && field.FilterBy())
            FCbxField->addItem(field.DisplayName(), i);
    }
    // The longest caption shows whole, the text to search keeping most of the line.
    FCbxField->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FCbxField->resize(std::clamp(FCbxField->sizeHint().width(), 130, 220), FCbxField->height());
    // The resized field list pushes the comparison and the text box along, so the controls are
    // placed again.
    LayoutControls();
    // Prepares the controls before the window is visible; the focus and a possible first search
    // wait for FormShown.
    FormShow();
    const int result = FForm->execute();
    // Runs whatever the result, so the search and the window size are saved after a cancel too.
    FormClose(result);
    return result == mrOk;
}

void TKyZFindDlg::FormShow()
{
    // Stays disabled until Search finds a row, so OK cannot be pressed without one to take.
    FBtnOk->setEnabled(false);
    FBtnOk->setDefault(true);
    // Drops the result a previous Execute may have left in the grid.
    FDataSet->Close();

    const TIniFile ini(KyZFindSettingsFileName());
    const QString section = SettingsSection();
    // The default field, comparison and present size apply only where the section holds no saved
    // value.
    const QString field = ini.ReadString(section, QStringLiteral("Field"), FDefField);
    const int comp = ini.ReadInteger(section, QStringLiteral("Comp"), int(FDefComp));
    const QString text = ini.ReadString(section, QStringLiteral("Value"), QString());
    const int width = ini.ReadInteger(section, QStringLiteral("Width"), FForm->width());
    const int height = ini.ReadInteger(section, QStringLiteral("Height"), FForm->height());
    // Saved sizes need no check here: Qt holds them within the form's minimum and maximum.
    FForm->resize(width, height);

    int fieldIndex = 0;
    // The saved value is the caption shown in the list, not the field name. If a label has changed
    // since, nothing matches and the first entry is selected.
    for (int i = 0; i < FCbxField->count(); ++i)
        if (FCbxField->itemText(i).compare(field, Qt::CaseInsensitive) == 0) {
            fieldIndex = i;
            break;
        }
    FCbxField->setCurrentIndex(FCbxField->count() > 0 ? fieldIndex : -1);
    // A number outside the known comparisons falls back to the first one.
    FCbxComp->setCurrentIndex(comp >= 0 && comp < KyZFindCompCount ? comp : 0);
    FEdtText->setText(applyCase(text, FCharCase));
}

void TKyZFindDlg::FormShown()
{
    FEdtText->setFocus(Qt::OtherFocusReason);
    // Searches at once with the restored text; an empty text lists whatever the caller's filter
    // allows.
    if (FFindClick)
        Search();
}

void TKyZFindDlg::FormClose(int result)
{
    // After a cancel the fields keep the values they had before Execute.
    if (result == mrOk && FDataSet->Active() && !FDataSet->IsEmpty()) {
        // Columns are matched by position; the smaller count guards against a result with fewer
        // columns than fields.
        const int count = std::min(FFields.Count(), FDataSet->FieldCount());
        for (int i = 0; i < count; ++i)
            FFields[i].setValue(FDataSet->FieldAt(i).AsString());
    }
    TIniFile ini(KyZFindSettingsFileName());
    const QString section = SettingsSection();
    ini.WriteString(section, QStringLiteral("Field"), FCbxField->currentText());
    ini.WriteInteger(section, QStringLiteral("Comp"), FCbxComp->currentIndex());
    ini.WriteString(section, QStringLiteral("Value"), FEdtText->text());
    ini.WriteInteger(section, QStringLiteral("Width"), FForm->width());
    ini.WriteInteger(section, QStringLiteral("Height"), FForm->height());
}

QString TKyZFindDlg::BuildSQL(const TKyZFindField& field, TKyZFindComp comp, const QString& text, Params& params) const
{
    if (comp < fcEqual || comp > fcContainingWords)
        RaiseError(QStringLiteral("Comparação inválida"));
    params.Clear();
    const QString origin = field.SQLOrigin();

    // No text means no values and so no condition on the field. For the words comparison, "ana
    // maria" gives two values, since the empty part between the double space is skipped, and a
    // text of spaces alone gives none.
    QStringList values;
    if (!text.isEmpty()) {
        if (comp == fcContainingWords)
            values = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        else
            values.append(text);
    }
    QStringList conditions;
    for (int i = 0; i < values.size(); ++i) {
        // One parameter per value. Searching two words in C.Nome gives "C.Nome LIKE :p0 AND C.Nome
        // LIKE :p1", so all the words must occur but their order does not matter.
        const QString name = QStringLiteral("p%1").arg(i);
        Param& param = params.Add(name);
        switch (comp) {
        case fcEqual: bindEqual(param, field.DataType(), values[i]); break;
        case fcStartingWith: param.setAsString(escapeBackslash(values[i]) + QLatin1Char('%')); break;
        case fcContaining: param.setAsString(QLatin1Char('%') + escapeBackslash(values[i]) + QLatin1Char('%')); break;
        case fcContainingWords: param.setAsString(QLatin1Char('%') + escapeLike(values[i]) + QLatin1Char('%')); break;
        }
        conditions.append(origin + (comp == fcEqual ? QStringLiteral(" = ") : QStringLiteral(" LIKE "))
                          + QLatin1Char(':') + name);
    }
    const QString condition = conditions.join(QStringLiteral(" AND "));

    QStringList columns;
    // The result column must bear the field name, since Search looks up the grid column by it.
    // C.Nome needs no alias for a field Nome, but gets "C.Nome AS Cliente" for a field Cliente; an
    // expression without a dot is compared whole.
    for (int i = 0; i < FFields.Count(); ++i) {
        const TKyZFindField& f = FFields[i];
        const QString o = f.SQLOrigin();
        const qsizetype dot = o.indexOf(QLatin1Char('.'));
        const QString tail = dot < 0 ? o : o.mid(dot + 1);
        columns.append(tail == f.FieldName() ? o : o + QStringLiteral(" AS ") + f.FieldName());
    }
    // Table, joins, filter, grouping and order go into the statement as the program configured
    // them; the typed text goes in only through the parameters.
    QString sql =
        QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + FTableName;
    if (!FJoins.isEmpty()) {
        sql += QLatin1Char(' ');
        for (const QString& line : FJoins)
            sql += line + QLatin1Char('\n');
    }
    if (!FFilter.isEmpty() || !condition.isEmpty()) {
        sql += QStringLiteral(" WHERE ");
        // The caller's filter in parentheses: an OR inside it must not escape the user's condition.
        if (!FFilter.isEmpty() && !condition.isEmpty())
            sql += QLatin1Char('(') + FFilter + QStringLiteral(") AND ") + condition;
        else
            sql += FFilter + condition;
    }
    if (!FGroupBy.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + FGroupBy;
    // Without an order of its own the result is sorted by the field searched.
    sql += QStringLiteral(" ORDER BY ") + (FOrder.isEmpty() ? origin : FOrder);
    return sql;
}

void TKyZFindDlg::Search()
{
    const int item = FCbxField->currentIndex();
    // The item's data is the index into FFields, stored there by Execute.
    const int fieldIndex = item < 0 ? -1 : FCbxField->itemData(item).toInt();
    if (fieldIndex < 0 || fieldIndex >= FFields.Count())
        RaiseError(QStringLiteral("Campo inválido"));
    const int comp = FCbxComp->currentIndex();
    if (comp < 0 || comp >= KyZFindCompCount)
        RaiseError(QStringLiteral("Comparação inválida"));
    const TKyZFindField& field = FFields[fieldIndex];

    Params params;
    // Built before anything is closed, so an error raised while making the statement leaves the
    // former result and the OK button as they were.
    const QString sql = BuildSQL(field, TKyZFindComp(comp), FEdtText->text(), params);
    // Disabled before opening, so a query that fails leaves no OK for a result that is gone.
    FBtnOk->setEnabled(false);
    FDataSet->Close();
    FDataSet->setConnection(FConnection);
    FDataSet->setSQL(sql);
    FDataSet->params() = params;
    FDataSet->Open();
    FBtnOk->setEnabled(!FDataSet->IsEmpty());
    if (!FDataSet->IsEmpty()) {
        // Moving the focus to the grid takes it from the text box, and the event filter then makes
        // OK the default: Enter searches first and chooses the row next.
        FGrid->setFocus(Qt::OtherFocusReason);
        if (TColumn* column = FGrid->FindColumn(field.FieldName()); column && column->Index() >= 0)
            FGrid->setSelectedIndex(column->Index());
    }
}

void TKyZFindDlg::ApplyColumns()
{
    const int count = std::min(FFields.Count(), FDataSet->FieldCount());
    for (int i = 0; i < count; ++i) {
        const TKyZFindField& source = FFields[i];
        Field& field = FDataSet->FieldAt(i);
        field.setDisplayLabel(source.DisplayName());
        // haDefault leaves the alignment the data set gave the field.
        switch (source.Alignment()) {
        case haLeft: field.setAlignment(TAlignment::Left); break;
        case haCenter: field.setAlignment(TAlignment::Center); break;
        case haRight: field.setAlignment(TAlignment::Right); break;
        case haDefault: break;
        }
        // The format applies to numbers and dates; for other types the configured one is ignored.
        if (isNumericType(field.DataType()) || isDateTimeType(field.DataType()))
            field.setDisplayFormat(source.DisplayFormat());
        // A width of 0 means that none was configured and keeps the field's own.
        if (source.DisplayWidth() != 0)
            field.setDisplayWidth(source.DisplayWidth());
        field.setVisible(source.Visible());
        field.OnGetText = source.OnGetText;
    }
    // The grid measured its columns under the fields' own names.
    FGrid->FitTitles();
}

bool TKyZFindDlg::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A key the focused control leaves travels on to its parents: it is seen once, at the
        // control it was typed into.
        QWidget* target = FForm->focusWidget() ? FForm->focusWidget() : FForm;
        if (watched != target)
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        if (OnKeyDown) {
            int code = key->key();
            try {
                OnKeyDown(*this, code, key->modifiers());
            } catch (...) {
                HandleControlException();
                return true;
            }
            // The handler swallows a key by setting the code to 0. Any other change to it has no
            // effect below, where the event itself is read.
            if (code == 0)
                return true;
        }
        // Both Enter keys count. Returning true, even after an error, keeps the key from going on
        // to the form and its buttons.
        if (watched == FEdtText && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            try {
                Search();
            } catch (...) {
                HandleControlException();
            }
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // Enter searches while the text box has the focus, and chooses the row elsewhere.
        if (watched == FEdtText)
            FBtnOk->setDefault(false);
        break;
    case QEvent::FocusOut:
        // Also happens when Search moves the focus to the grid, or when the user leaves the box
        // with Tab.
        if (watched == FEdtText)
            FBtnOk->setDefault(true);
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
