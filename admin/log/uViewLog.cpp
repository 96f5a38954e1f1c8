/*
 * Lists access-log rows in a grid, filtered by user, period and level, and purges rows after
 * confirmation. The first show loads the user list and runs an initial query; later the filter
 * button and the purge both go through abrir, which runs the query and binds it to the grid.
 * Queries, deletions and log entries are delegated to the TKyUserControl passed in, which must
 * outlive the dialog. The filter button is enabled only once a filter field has changed.
 */
#include "uViewLog.h"

#include "DBGrid.h"
#include "DataSource.h"
#include "DateTime.h"
#include "Field.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyUserControl.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The position is the level number: 0 is Baixo and 3 is Critico. The colours in imagemNivel and
// the indexes of ComboNivel follow the same order, so the three must change together.
const char* const Niveis[] = {"Baixo", "Normal", "Alto", "Critico"};
// Fixed width with the largest unit first, so comparing the texts also compares the moments: 5
// March 2024, 14:07:09 becomes 20240305140709.
const QString FormatoData = QStringLiteral("yyyyMMddHHmmss");

QPixmap imagemNivel(int nivel)
{
    static const QColor cores[] = {QColor(120, 160, 120), QColor(40, 110, 200), QColor(240, 150, 0), QColor(210, 0, 0)};
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Levels outside the table take the nearest colour: 7 is drawn like 3, and -1 like 0.
    p.setBrush(cores[std::clamp(nivel, 0, 3)]);
    p.drawEllipse(QRectF(1, 1, 12, 12));
    return pm;
}

} // namespace

TViewLog::TViewLog(TKyUserControl& Control, QWidget* Parent) : QDialog(Parent), m_controle(Control)
{
    const TLogControlFormMSG& t = Control.UserSettings.Log;
    setObjectName(QStringLiteral("ViewLog"));
    setWindowTitle(t.WindowCaption);
    resize(820, 480);

    LbDescricao = new QLabel(t.LabelDescription, this);
    LbDescricao->setObjectName(QStringLiteral("LbDescricao"));
    QFont f = LbDescricao->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    LbDescricao->setFont(f);

    ComboUsuario = new QComboBox(this);
    ComboUsuario->setObjectName(QStringLiteral("ComboUsuario"));
    const QDateTime agora = QDateTime::currentDateTime();
    // The default period runs from midnight on 1 January of the current year to the moment the
    // dialog is built.
    Data1 = new QDateTimeEdit(QDateTime(QDate(agora.date().year(), 1, 1), QTime(0, 0)), this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data2 = new QDateTimeEdit(agora, this);
    Data2->setObjectName(QStringLiteral("Data2"));
    for (QDateTimeEdit* d : {Data1, Data2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(formatSettings().shortDateFormat + QLatin1Char(' ') + formatSettings().longTimeFormat);
    }
    ComboNivel = new QComboBox(this);
    ComboNivel->setObjectName(QStringLiteral("ComboNivel"));
    for (int i = 0; i < 4; ++i)
        ComboNivel->addItem(QIcon(imagemNivel(i)), QString::fromLatin1(Niveis[i]));
    ComboNivel->setCurrentIndex(0);

    auto botao = [this](const QString& caption, const char* nome) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(nome));
        // In a QDialog, push buttons are auto-default, so Enter in a filter field could otherwise
        // press one of them, the purge included.
        b->setAutoDefault(false);
        return b;
    };
    BtFiltro = botao(t.BtFilter, "BtFiltro");
    BtFiltro->setEnabled(false);
    BtExclui = botao(t.BtDelete, "BtExclui");
    BtFecha = botao(t.BtClose, "BtFecha");

    DBGrid = new TDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setReadOnly(true);
    DBGrid->setOptions(
        {dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgAlwaysShowSelection});
    m_fonte = new DataSource(this);
    DBGrid->setDataSource(m_fonte);
    DBGrid->OnDrawColumnCell = [](TDBGrid& grid, TGridCell& cell, TColumn& column, TGridDrawState) {
        if (column.FieldName().compare(QLatin1String("Nivel"), Qt::CaseInsensitive) != 0 || !column.Field()
            || !grid.dataSet())
            return;
        // The value is read for the row being painted, not for the current record, since painting
        // covers every visible row. A null level is drawn as 0.
        const Variant v = grid.dataSet()->ViewValue(cell.row, *column.Field());
        const QPixmap pm = imagemNivel(v.isNull() ? 0 : v.toInt());
        cell.painter->drawPixmap(cell.rect.left() + (cell.rect.width() - pm.width()) / 2,
                                 cell.rect.top() + (cell.rect.height() - pm.height()) / 2, pm);
    };

    auto* filtros = new QFormLayout;
    filtros->setRowWrapPolicy(QFormLayout::WrapAllRows);
    filtros->addRow(t.LabelUser, ComboUsuario);
    auto* datas = new QVBoxLayout;
    datas->addWidget(Data1);
    datas->addWidget(Data2);
    filtros->addRow(t.LabelDate, datas);
    filtros->addRow(t.LabelLevel, ComboNivel);
    auto* esquerda = new QVBoxLayout;
    esquerda->addLayout(filtros);
    esquerda->addWidget(BtFiltro);
    esquerda->addWidget(BtExclui);
    esquerda->addStretch();
    esquerda->addWidget(BtFecha);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(esquerda);
    corpo->addWidget(DBGrid, 1);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(LbDescricao);
    coluna->addLayout(corpo, 1);

    // Connected only after the fields have received their initial values, so filling them above
    // does not enable the filter button.
    auto mudou = [this] { BtFiltro->setEnabled(true); };
    connect(ComboUsuario, &QComboBox::currentIndexChanged, this, mudou);
    connect(ComboNivel, &QComboBox::currentIndexChanged, this, mudou);
    connect(Data1, &QDateTimeEdit::dateTimeChanged, this, mudou);
    connect(Data2, &QDateTimeEdit::dateTimeChanged, this, mudou);
    KyConnect(BtFiltro, &QPushButton::clicked, this, [this] { FilterLog(); });
    KyConnect(BtExclui, &QPushButton::clicked, this, [this] { DeleteLogRows(); });
    connect(BtFecha, &QPushButton::clicked, this, [this] { accept(); });
}

// Defined where KyQuery.h is included, because deleting m_lista needs the complete query type.
TViewLog::~TViewLog() = default;

void TViewLog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_carregado)
        return;
    // Set before loading, so the load is attempted once per dialog: hiding and showing it again
    // keeps the filters, and a failed load is not repeated.
    m_carregado = true;
    KyGuarded([this] { LoadLogForm(); });
}

// Maps the combo position to the user id at the same position in m_usuarios. With nothing selected
// it returns 0, the id that stands for all users.
int TViewLog::usuarioEscolhido() const
{
    const int i = ComboUsuario->currentIndex();
    return i >= 0 && i < m_usuarios.size() ? m_usuarios[i] : 0;
}

// Runs the log query and puts it in the grid. Level and user come as arguments and are remembered
// for the re-run after a purge, whereas the period is read from the date fields at each call.
void TViewLog::abrir(int nivelMinimo, int usuario)
{
    m_nivel = nivelMinimo;
    m_usuario = usuario;
    auto lista = m_controle.OpenLog(Data1->dateTime().toString(FormatoData), Data2->dateTime().toString(FormatoData),
                                    nivelMinimo, usuario);
    const TLogControlFormMSG& t = m_controle.UserSettings.Log;
    const std::pair<const char*, QString> colunas[] = {
        {"Nivel", t.ColLevel}, {"MSG", t.ColMessage}, {"Nome", t.ColUser}, {"Data", t.ColDate}};
    QStringList nomes;
    for (const auto& c : colunas)
        nomes << QString::fromLatin1(c.first);
    // The names are listed in the order level, message, user, date; the loop after it sets their
    // titles from the component's configurable texts.
    ShowFieldsOnly(*lista, nomes, true);
    for (const auto& [nome, titulo] : colunas)
        lista->FieldByName(nome).setDisplayLabel(titulo);
    // The level is drawn as its image; the stored text of the moment is shown as a date and time.
    lista->FieldByName("Nivel").OnGetText = [](Field&, QString& texto, bool) { texto.clear(); };
    lista->FieldByName("Data").OnGetText = [](Field& f, QString& texto, bool) {
        // Text that does not parse as a date in the stored format is shown as it is, so such a row
        // remains readable.
        const QDateTime dt = QDateTime::fromString(f.AsString(), FormatoData);
        texto = dt.isValid() ? DateTimeToStr(TDateTime::fromQDateTime(dt)) : f.AsString();
    };
    // The source is switched to the new query before the move below destroys the previous one,
    // which the grid was still using.
    m_fonte->setDataSet(lista.get());
    m_lista = std::move(lista);
}

void TViewLog::LoadLogForm()
{
    m_usuarios.clear();
    // Clearing and refilling the combo changes its current index; blocking its signals keeps that
    // from counting as a change of filter by the user.
    const QSignalBlocker bloqueio(ComboUsuario);
    ComboUsuario->clear();
    ComboUsuario->addItem(QStringLiteral("Todos"));
    m_usuarios << 0;
    auto q = KyOpenQuery(m_controle.Conexao(), QStringLiteral(R"(
        SELECT IdUser, Nome
          FROM %1
         WHERE Tipo = 'U'
         ORDER BY Nome)")
                                                   .arg(m_controle.TableUsers));
    for (q->First(); !q->Eof(); q->Next()) {
        ComboUsuario->addItem(q->FieldByName("Nome").AsString());
        m_usuarios << q->FieldByName("IdUser").AsInteger();
    }
    ComboUsuario->setCurrentIndex(0);
    // Opens with -1, below the lowest level number, although the combo shows Baixo (0).
    abrir(-1, 0);
    BtFiltro->setEnabled(false);
}

void TViewLog::FilterLog()
{
    // The combo index is used directly as the minimum level, so choosing Alto passes 2.
    abrir(ComboNivel->currentIndex(), usuarioEscolhido());
    BtFiltro->setEnabled(false);
}

void TViewLog::DeleteLogRows()
{
    // No is the default button, and any answer other than Yes leaves the log untouched.
    if (MessageDlgDef(m_controle.UserSettings.Log.PromptDelete, mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    BtFiltro->setEnabled(false);
    // The same combo that gives the filter its minimum level gives the purge its upper limit, as
    // the logged text states with <=. With Alto chosen, the filter asks for levels from 2 up and
    // the purge for levels up to 2.
    const int nivel = ComboNivel->currentIndex();
    // Uses the values now in the fields, which can differ from the filter last applied to the
    // grid.
    m_controle.DeleteLog(Data1->dateTime().toString(FormatoData), Data2->dateTime().toString(FormatoData), nivel,
                         usuarioEscolhido());
    // Written after the deletion, so the record of the purge is not among the rows it removes. It
    // is logged at level 2, Alto.
    m_controle.Log(
        Format(QStringLiteral("Efetuada exclusao de log do sistema : Usuario = %s | Data = %s a %s | Nivel <= %s"),
               {ComboUsuario->currentText(), DateTimeToStr(TDateTime::fromQDateTime(Data1->dateTime())),
                DateTimeToStr(TDateTime::fromQDateTime(Data2->dateTime())), ComboNivel->currentText()}),
        2);
    // Repeats the level and user last applied, not those just used for the purge: straight after
    // opening, that means -1 and 0.
    abrir(m_nivel, m_usuario);
}
