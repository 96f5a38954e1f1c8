/*
 * Edits, stop by stop, the kilometres and times of one km/time set of a schedule, next to the
 * route's own values. CarregarKmTempo fills two in-memory datasets from one query, row for row, so
 * that row n is the same stop in both; colouring and scrolling rely on that pairing. The user's
 * edits pass through the row events (check, shift of the later times, new totals), while writes
 * made by the code switch those events off first. SalvarKmTempo then stores only the stops that
 * differ from the route, deletes the stored rows of those that no longer do, and writes the audit
 * in the same transaction. The enabled state of the Save button is the record of unsaved changes,
 * asked about before closing, reloading or simulating.
 */
#include "uHorarioKmTempoItem.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDateTime.h"
#include "KyAuditoriaLote.h"
#include "KyFieldMessages.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "SqlTransaction.h"
#include "uCadHorario.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uMsgDadosDlg.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QStyle>

#include <cmath>
#include <deque>
#include <map>
#include <span>
#include <memory>
#include <utility>
#include <vector>

namespace kmTempoItem {

// The kilometre columns a user can type in; VerificarLinha rounds them together and refuses a
// negative value in each.
const char* const kKm[] = {"KmDesvioChegada", "KmParada", "KmDesvioSaida"};
// The values compared with the route's and stored as differences.
const char* const kComparados[] = {"KmDesvioChegada", "KmDesvioSaida", "TempoPercurso", "TempoDesvioChegada",
                                   "TempoDesvioSaida"};

// The one rounding used for reading, comparing, auditing and storing kilometres. Changing it in
// one place only would make equal values look different.
double Km(double v)
{
    return double(RoundDec(1, v));
}

// A number typed with the local decimal separator, rounded to one decimal.
double LerKm(Field& f, const QString& t)
{
    // The conversion error is replaced by one that carries the field, so the message names the
    // column the user typed in.
    try {
        return Km(StrToFloat(t.trimmed()));
    } catch (const Exception&) {
        RaiseFieldErrorFmt(&f, SMsgValorInvalido, {f.DisplayLabel()});
    }
}

// Compares as the grid shows: 1.04 and 1.0 are equal, 1.04 and 1.06 are not (1.0 against 1.1).
// Rounded values that differ do so by at least 0.1, so the tolerance of 0.001 absorbs only binary
// noise. The type is taken from the first field, so both must be of the same kind.
bool Igual(const Field& a, const Field& b)
{
    if (a.DataType() == ftFloat)
        return std::fabs(Km(a.AsFloat()) - Km(b.AsFloat())) < 0.001;
    return a.AsInteger() == b.AsInteger();
}

// The grid's own computed columns are read only to the user, not to the screen.
void Escrever(Field& f, const Variant& v)
{
    // The previous flag is put back rather than set to true, because the same helper also writes
    // columns the user may edit.
    const bool somenteLeitura = f.ReadOnly();
    f.setReadOnly(false);
    f.setValue(v);
    f.setReadOnly(somenteLeitura);
}

// Row events off for the screen's own writes, back on at every exit: the room is taken before the
// first is switched off, and moving them back cannot raise.
class EventosDesligados {
public:
    // Takes pointers to the event members to silence. Each handler is moved out of the dataset and
    // kept beside its pointer, which tells the destructor where it belongs.
    EventosDesligados(DataSet& d, std::initializer_list<DataSetNotifyEvent DataSet::*> eventos) : m_dataSet(d)
    {
        m_guardados.reserve(eventos.size());
        for (DataSetNotifyEvent DataSet::*e : eventos)
            m_guardados.emplace_back(e, std::exchange(d.*e, nullptr));
    }
    // Puts back what was found, even an empty handler. Guards may therefore be nested: an inner
    // one restores the silence of the outer one, and the outer one restores the real handlers.
    ~EventosDesligados()
    {
        for (auto& [e, f] : m_guardados)
            m_dataSet.*e = std::move(f);
    }
    // A copy would bring the events back at its own end, while the original still counts on them
    // being off.
    EventosDesligados(const EventosDesligados&) = delete;
    EventosDesligados& operator=(const EventosDesligados&) = delete;

private:
    // Held by reference, so the dataset must outlive the guard.
    DataSet& m_dataSet;
    std::vector<std::pair<DataSetNotifyEvent DataSet::*, DataSetNotifyEvent>> m_guardados;
};

// Runs over the grid's rows with its display frozen, back on the row it stood on.
template <typename F> void Percorrer(ClientDataSet& Grade, F&& f)
{
    // The callback takes no argument: it works on the row the cursor stands on, and must leave the
    // cursor there for Next to go on from it.
    const DisabledControls quieto(Grade, DisabledControls::RestoreCursor);
    for (Grade.First(); !Grade.Eof(); Grade.Next())
        f();
}

// The stops of a set in route order with the values in force (the route's with the set's
// differences applied) and the route's own, under names ending in Padrao. A missing route detour
// time counts as 0, in loading and importing alike. The route's detours are the route point's,
// swapped where the line runs the route backwards, as the km/time procedures read them.
QString SqlCarregar()
{
    // The inner select P gives each stop the route's values; the left join adds the set's stored
    // row, so Ajuste.Id is null for a stop without one. A stored detour time depends on its km:
    // with a null km it is a difference, with a km it is the whole time. For a route detour of 2.0
    // km and 5 min, a stored null and 3 reads as 2.0 km and 8 min, a stored 4.0 and 9 as exactly
    // that. TempoPercurso is stored as a difference in both cases. SalvarKmTempo writes by the
    // same rule, so both must change together.
    return QStringLiteral(
        "SELECT Ajuste.Id, P.HorarioItem_Id, P.ComplementoRota_Id, P.Codigo, P.Nome, P.KmPercurso,"
        " IFNULL(Ajuste.KmDesvioChegada, P.KmDesvioChegadaPadrao) AS KmDesvioChegada,"
        " IFNULL(Ajuste.KmParada, 0) AS KmParada,"
        " IFNULL(Ajuste.KmDesvioSaida, P.KmDesvioSaidaPadrao) AS KmDesvioSaida,"
        " P.TempoPercurso + IFNULL(Ajuste.TempoPercurso, 0) AS TempoPercurso,"
        " IF(Ajuste.KmDesvioChegada IS NULL, P.TempoDesvioChegadaPadrao + IFNULL(Ajuste.TempoDesvioChegada, 0),"
        " IFNULL(Ajuste.TempoDesvioChegada, 0)) AS TempoDesvioChegada,"
        " IFNULL(Ajuste.TempoParada, 0) AS TempoParada,"
        " IF(Ajuste.KmDesvioSaida IS NULL, P.TempoDesvioSaidaPadrao + IFNULL(Ajuste.TempoDesvioSaida, 0),"
        " IFNULL(Ajuste.TempoDesvioSaida, 0)) AS TempoDesvioSaida,"
        " P.KmDesvioChegadaPadrao, P.KmDesvioSaidaPadrao, P.TempoPercurso AS TempoPercursoPadrao,"
        " P.TempoDesvioChegadaPadrao, P.TempoDesvioSaidaPadrao"
        " FROM (SELECT HorarioItem.Id AS HorarioItem_Id, HorarioItem.ComplementoRota_Id,"
        " Seccionamento.Codigo, Seccionamento.Nome, LinhaKmTempo.KmPercurso,"
        " IFNULL(LinhaKmTempo.TempoPercurso, 0) AS TempoPercurso,"
        " IF(IFNULL((Final.KmPercurso >= Inicial.KmPercurso) = (Horario.Sentido = 'Ida'), 1),"
        " ComplementoRota.KmDesvioChegada, ComplementoRota.KmDesvioSaida) AS KmDesvioChegadaPadrao,"
        " IF(IFNULL((Final.KmPercurso >= Inicial.KmPercurso) = (Horario.Sentido = 'Ida'), 1),"
        " ComplementoRota.KmDesvioSaida, ComplementoRota.KmDesvioChegada) AS KmDesvioSaidaPadrao,"
        " IF(IFNULL((Final.KmPercurso >= Inicial.KmPercurso) = (Horario.Sentido = 'Ida'), 1),"
        " IFNULL(ComplementoRota.TempoDesvioChegada, 0), IFNULL(ComplementoRota.TempoDesvioSaida, 0))"
        " AS TempoDesvioChegadaPadrao,"
        " IF(IFNULL((Final.KmPercurso >= Inicial.KmPercurso) = (Horario.Sentido = 'Ida'), 1),"
        " IFNULL(ComplementoRota.TempoDesvioSaida, 0), IFNULL(ComplementoRota.TempoDesvioChegada, 0))"
        " AS TempoDesvioSaidaPadrao"
        " FROM HorarioKmTempo"
        " JOIN Horario ON Horario.Id = HorarioKmTempo.Horario_Id"
        " JOIN HorarioItem ON HorarioItem.Horario_Id = Horario.Id"
        " JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id"
        " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
        " JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id"
        " JOIN LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido"
        " AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id"
        " AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id"
        " LEFT JOIN ComplementoRota AS Inicial ON Inicial.Id = ItinerarioLinhaRota.ComplementoRotaInicial_Id"
        " LEFT JOIN ComplementoRota AS Final ON Final.Id = ItinerarioLinhaRota.ComplementoRotaFinal_Id"
        " WHERE HorarioKmTempo.Id = :HorarioKmTempo_Id) AS P"
        " LEFT JOIN HorarioKmTempoItem AS Ajuste ON Ajuste.HorarioKmTempo_Id = :HorarioKmTempo_Id"
        " AND Ajuste.HorarioItem_Id = P.HorarioItem_Id"
        " ORDER BY P.KmPercurso, P.ComplementoRota_Id");
}

// The audited columns of a stop's stored values, and their field types.
struct TColunaAuditada {
    const char* Nome;
    TFieldType Tipo;
};
const TColunaAuditada kAuditados[] = {
    {"HorarioKmTempo_Id", ftInteger},  {"HorarioItem_Id", ftInteger}, {"KmDesvioChegada", ftFloat},
    {"TempoDesvioChegada", ftInteger}, {"KmParada", ftFloat},         {"KmDesvioSaida", ftFloat},
    {"TempoDesvioSaida", ftInteger},   {"TempoParada", ftInteger},    {"TempoPercurso", ftInteger}};
// Skips the two key columns, which an overwrite of a stored row never changes. It counts on them
// standing first in kAuditados.
const std::span<const TColunaAuditada> kValores(kAuditados + 2, std::size(kAuditados) - 2);

// One set-based audit statement for every column: Linhas selects Chave and, in place of {valores},
// each column's value as a post writes its text (kilometres without trailing zeros, null as empty).
void Auditar(SqlConnection& c, const QString& Operacao, std::span<const TColunaAuditada> Colunas, const QString& Linhas,
             const SqlBinds& Binds)
{
    // The attribute list and the generated select columns are built in the same pass, so entry n
    // of the list describes the column ValorN.
    std::vector<TKyAtributoAuditado> atributos;
    QString valores;
    for (const TColunaAuditada& col : Colunas) {
        const QString nome = QLatin1String(col.Nome);
        // Added before its size is used below, so the numbering starts at 1: the first column of
        // kAuditados becomes Valor1.
        atributos.push_back({nome, col.Tipo});
        valores += (col.Tipo == ftFloat ? QStringLiteral(", IFNULL(CAST(CAST(%1 AS DOUBLE) AS CHAR), '') AS Valor%2")
                                        : QStringLiteral(", IFNULL(CAST(%1 AS CHAR), '') AS Valor%2"))
                       .arg(nome)
                       .arg(atributos.size());
    }
    QString sql = Linhas;
    // Each generated piece begins with a comma, so the placeholder has to follow Chave directly,
    // with no comma of its own.
    sql.replace(QStringLiteral("{valores}"), valores);
    KyAuditarAtributosEmLote(c, Operacao, QStringLiteral("HorarioKmTempoItem"), atributos, sql, Binds);
}

// The changed values of the stored rows of the set about to be overwritten by the new ones, one
// audit statement per column that changes; run before the write.
void AuditarAlteracoes(SqlConnection& c, int Conjunto, const std::vector<std::map<QString, Variant>>& Novos)
{
    // Reads the raw stored columns, not the values in force, because the new values it is compared
    // with are also in stored form (null km, time differences).
    auto atuais = KyOpenQuery(c,
                              QStringLiteral("SELECT Id, HorarioItem_Id, KmDesvioChegada, TempoDesvioChegada, KmParada,"
                                             " KmDesvioSaida, TempoDesvioSaida, TempoParada, TempoPercurso"
                                             " FROM HorarioKmTempoItem WHERE HorarioKmTempo_Id = :K"),
                              {{"K", Conjunto}});
    // Stored rows by HorarioItem_Id: the row's Id, which is the audit key, and its values by
    // column name.
    std::map<int, std::pair<int, std::map<QString, Variant>>> guardados;
    for (; !atuais->Eof(); atuais->Next()) {
        auto& g = guardados[atuais->FieldByName(QStringLiteral("HorarioItem_Id")).AsInteger()];
        g.first = atuais->FieldByName(QStringLiteral("Id")).AsInteger();
        for (const TColunaAuditada& col : kValores)
            g.second[QLatin1String(col.Nome)] = atuais->FieldByName(QLatin1String(col.Nome)).Value();
    }
    // The reader is done with before the audit statements run on the same connection.
    atuais.reset();
    // Values are compared as the text the audit will hold. Null gives an empty text, so a km going
    // from null to 0 counts as a change, while 2.50 and 2.5 both give "2.5" and do not.
    const auto texto = [](const Variant& v, TFieldType tipo) {
        if (v.isNullOrUnassigned())
            return QString();
        return tipo == ftFloat ? QString::number(Km(v.toDouble())) : QString::number(v.toInt());
    };
    for (const TColunaAuditada& col : kValores) {
        const QString nome = QLatin1String(col.Nome);
        QStringList linhas;
        SqlBinds binds;
        // The binds are given raw pointers to these names. A deque does not move its elements when
        // it grows, so the earlier pointers stay good until the statement has run.
        std::deque<QByteArray> nomes;
        for (const auto& novo : Novos) {
            // A stop without a stored row is an inclusion; SalvarKmTempo audits it after the
            // insert, when it has an Id.
            const auto g = guardados.find(novo.at(QStringLiteral("Item")).toInt());
            if (g == guardados.end())
                continue;
            const QString antes = texto(g->second.second.at(nome), col.Tipo);
            const QString depois = texto(novo.at(nome), col.Tipo);
            if (antes == depois)
                continue;
            // The number of selects so far makes the parameter names unique within the statement:
            // Chave0 and Valor0, then Chave1 and Valor1.
            const QString n = QString::number(linhas.size());
            nomes.push_back("Chave" + n.toLatin1());
            binds.push_back({nomes.back().constData(), g->second.first});
            nomes.push_back("Valor" + n.toLatin1());
            binds.push_back({nomes.back().constData(), depois});
            linhas << QStringLiteral("SELECT :Chave%1 AS Chave, :Valor%1 AS Valor").arg(n);
        }
        // A column in which nothing changed has no select to join, so no statement is sent for it.
        if (!linhas.isEmpty())
            KyAuditarEmLote(c, QStringLiteral("Alteracao"), QStringLiteral("HorarioKmTempoItem"), nome, col.Tipo,
                            linhas.join(QStringLiteral(" UNION ALL ")), binds);
    }
}

} // namespace kmTempoItem

// The order matters: the datasets and their fields exist before the page that binds grids to them,
// the page before the buttons added to its navigator, and the row events come last, when the
// widgets they touch are there.
TFHorarioKmTempoItem::TFHorarioKmTempoItem(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FHorarioKmTempoItem"));
    setWindowTitle(QStringLiteral("Km e tempos"));
    resize(820, 520);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowMaximizeButtonHint);
    pagMestre->setTitle(QStringLiteral("Km e tempos"));
    pagMestre->setSubtitle(QStringLiteral("Ajustes de km e tempos do horário."));

    cdsKmTempo = new TKyClientDataSet(this);
    cdsKmTempo->setObjectName(QStringLiteral("cdsKmTempo"));
    dtsKmTempo = new TKyDataSource(this);
    dtsKmTempo->setDataSet(cdsKmTempo);
    dtsKmTempo->setAutoEdit(false);
    cdsKmTempoPadrao = new TKyClientDataSet(this);
    cdsKmTempoPadrao->setObjectName(QStringLiteral("cdsKmTempoPadrao"));
    dtsKmTempoPadrao = new TKyDataSource(this);
    dtsKmTempoPadrao->setDataSet(cdsKmTempoPadrao);
    dtsKmTempoPadrao->setAutoEdit(false);
    Criar(cdsKmTempo, false);
    Criar(cdsKmTempoPadrao, true);

    // Filled by MontarPagina through Into; the extra buttons below are added to this navigator.
    TKywwDBNavigator* nav = nullptr;
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Source = dtsKmTempo, .Rows = {
        {.Kind = ckTabs, .Name = "tabKmTempo", .Rows = {
            {.Kind = ckTab, .Name = "tabAjustes", .Caption = "Ajustes no horário", .Rows = {
                {.Kind = ckNavigator, .Name = "navKmTempo", .Buttons = {nbsEdit}, .Into = &nav},
                {.Kind = ckGrid, .Name = "grdKmTempo", .Into = &grdKmTempo}}},
            {.Kind = ckTab, .Name = "tabPadrao", .Caption = "Padrão da rota", .Rows = {
                {.Kind = ckGrid, .Name = "grdKmTempoPadrao", .Source = dtsKmTempoPadrao,
                 .Into = &grdKmTempoPadrao}}}}}}});
    // clang-format on
    grdKmTempoPadrao->setReadOnly(true);
    navAlterar = nav->Button(nbsEdit);
    navAlterar->setCaption(QStringLiteral("Alterar"));
    navAlterar->setToolTip(QStringLiteral("Editar registro corrente"));
    navSalvar = BotaoNavegador(
        nav, {.Name = "navSalvar", .Caption = "Salvar", .Icon = QStyle::SP_DialogSaveButton, .OnClick = [this] {
                  SalvarKmTempo();
              }});
    navCancelar = BotaoNavegador(
        nav, {.Name = "navCancelar", .Caption = "Cancelar", .Icon = QStyle::SP_DialogCancelButton, .OnClick = [this] {
                  navCancelarClick();
              }});
    navAtualizar = BotaoNavegador(
        nav, {.Name = "navAtualizar", .Caption = "Atualizar", .Icon = QStyle::SP_BrowserReload, .OnClick = [this] {
                  CarregarKmTempo();
              }});
    navSimular = BotaoNavegador(
        nav, {.Name = "navSimular", .Caption = "Simular viagem", .Icon = QStyle::SP_MediaPlay, .OnClick = [this] {
                  navSimularClick();
              }});
    VincularServico<TServicosViagem>(static_cast<QAbstractButton*>(navSimular));
    navImportar = BotaoNavegador(
        nav, {.Name = "navImportar", .Caption = "Importar", .Icon = QStyle::SP_DialogOpenButton, .OnClick = [this] {
                  navImportarClick();
              }});
    navImportar->setToolTip(QStringLiteral("Importar de outro horário"));
    // The legend of the grid's colours.
    if (auto* pai = grdKmTempo->parentWidget(); pai && pai->layout()) {
        // The legend has to match the colours set in OnGetColor: the style's lime is the same pure
        // green as Qt::green. It is added only when the grid's parent has a layout to hold it.
        auto* legenda = new QWidget(pai);
        auto* linha = new QHBoxLayout(legenda);
        linha->setContentsMargins(0, 0, 0, 0);
        for (const auto& [texto, cor] :
             {std::pair{"Igual ao padrão da rota", QStringLiteral("color: palette(window-text)")},
              std::pair{"Diferente do padrão da rota", QStringLiteral("color: red")},
              std::pair{"Possibilidade de existência de erro no ajuste manual", QStringLiteral("background: lime")}}) {
            auto* l = new QLabel(QString::fromUtf8(texto), legenda);
            l->setStyleSheet(cor);
            linha->addWidget(l);
        }
        linha->addStretch();
        pai->layout()->addWidget(legenda);
    }

    // Runs for the cells as they are drawn and reads both datasets by row number, since the drawn
    // row is usually not the current one. Comparing row n with row n holds because the two are
    // loaded in pairs.
    grdKmTempo->OnGetColor = [this](TKyDBGrid& g, const Field& campo, QColor& fundo, QColor& fonte) {
        const int linha = g.DrawnRow();
        if (linha < 0)
            return;
        // A negative travel time marks the row. An import can leave one, as its times are shifted
        // without a check; ValidarKmTempo refuses it on saving.
        if (cdsKmTempo->ViewValue(linha, cdsKmTempo->FieldByName("TempoPercurso")).toInt() < 0)
            fundo = QColor(Qt::green);
        // Without a counterpart there is nothing to compare. The row limit also covers the moment
        // in loading when a stop is already in the first dataset but not yet in the second.
        const Field* padrao = cdsKmTempoPadrao->FindField(campo.FieldName());
        if (!padrao || campo.FieldName() == QLatin1String("Codigo") || campo.FieldName() == QLatin1String("Nome")
            || linha >= cdsKmTempoPadrao->RecordCount())
            return;
        const Variant a = cdsKmTempo->ViewValue(linha, campo);
        const Variant b = cdsKmTempoPadrao->ViewValue(linha, *padrao);
        // The same comparison as kmTempoItem::Igual, on values taken by row number instead of on
        // the fields of the current row.
        const bool igual = campo.DataType() == ftFloat
                               ? std::fabs(kmTempoItem::Km(a.toDouble()) - kmTempoItem::Km(b.toDouble())) < 0.001
                               : a.toInt() == b.toInt();
        if (!igual)
            fonte = QColor(Qt::red);
    };

    // The rows are the stops of the schedule, so the user can neither add nor remove them here.
    // CarregarKmTempo takes this handler off while it appends.
    cdsKmTempo->BeforeInsert = [](DataSet&) { throw EAbort(); };
    cdsKmTempo->BeforeDelete = [](DataSet&) { throw EAbort(); };
    cdsKmTempo->AfterEdit = [this](DataSet&) {
        Modificar(true);
        // Kept from before the change, for AfterPost to work out how far the later stops have to
        // move.
        FTempoPercurso = cdsKmTempo->FieldByName("TempoPercurso").AsInteger();
        grdKmTempo->SetOption(dgTabs, true);
    };
    cdsKmTempo->BeforePost = [this](DataSet&) { VerificarLinha(*cdsKmTempo); };
    // A changed travel time moves the stops after it by the same amount: from 30 to 35 minutes, a
    // later stop at 60 goes to 65. The result is held at 0, so a shift of -50 turns 45 into 0.
    // Changing the first stop has no lasting effect: with 10 typed there, the later stops gain 10
    // and RecalcularKmTempo takes it off again as the new starting time.
    cdsKmTempo->AfterPost = [this](DataSet&) {
        grdKmTempo->SetOption(dgTabs, false);
        const int novo = cdsKmTempo->FieldByName("TempoPercurso").AsInteger();
        // Read before the loop moves the cursor. Stops at this same km or before it keep their
        // time.
        const double km = cdsKmTempo->FieldByName("KmPercurso").AsFloat();
        if (novo != FTempoPercurso) {
            // The later stops' writes are the screen's, without the events of the user's edits.
            const int diferenca = novo - FTempoPercurso;
            const kmTempoItem::EventosDesligados desligados(
                *cdsKmTempo, {&DataSet::AfterPost, &DataSet::BeforePost, &DataSet::AfterEdit});
            kmTempoItem::Percorrer(*cdsKmTempo, [&] {
                if (cdsKmTempo->FieldByName("KmPercurso").AsFloat() <= km)
                    return;
                Field& t = cdsKmTempo->FieldByName("TempoPercurso");
                cdsKmTempo->Edit();
                t.setAsInteger(std::max(0, t.AsInteger() + diferenca));
                cdsKmTempo->Post();
            });
        }
        // Runs after a changed km as well as a changed time, since either alters the totals of the
        // stops that follow.
        RecalcularKmTempo(*cdsKmTempo);
    };
    cdsKmTempo->AfterCancel = [this](DataSet&) { grdKmTempo->SetOption(dgTabs, false); };
    // Keeps the route's grid on the same stop. The limit matters while loading, when the second
    // dataset can be a row short.
    cdsKmTempo->AfterScroll = [this](DataSet&) {
        if (cdsKmTempo->RecNo() > 0 && cdsKmTempo->RecNo() <= cdsKmTempoPadrao->RecordCount())
            cdsKmTempoPadrao->setRecNo(cdsKmTempo->RecNo());
    };
    // The Save and Cancel buttons start disabled, which also means that there is nothing unsaved.
    Modificar(false);
}

// Gives both datasets the same column names, which lets values be copied, compared and fetched by
// name between them. The route's version hides the two Parada columns, which are 0 there, and
// leaves out ComplementoRota_Id, which only the import's matching needs.
void TFHorarioKmTempoItem::Criar(TKyClientDataSet* cds, bool Padrao)
{
    std::vector<TKyCampoMemoria> campos = {{"Id", ftInteger, 0, nullptr, 0, coOculto},
                                           {"HorarioItem_Id", ftInteger, 0, nullptr, 0, coOculto}};
    if (!Padrao)
        campos.push_back({"ComplementoRota_Id", ftInteger, 0, nullptr, 0, coOculto});
    campos.insert(campos.end(), {{"Codigo", ftString, 4, "Código", 5, coSomenteLeitura},
                                 {"Nome", ftString, 30, "Nome", 20, coSomenteLeitura},
                                 {"KmPercurso", ftFloat, 0, "Km perc", 7, coSomenteLeitura},
                                 {"KmDesvioChegada", ftFloat, 0, "Km cheg", 7},
                                 {"KmParada", ftFloat, 0, "Km parada", 7, Se(Padrao, coOculto)},
                                 {"KmDesvioSaida", ftFloat, 0, "Km saída", 7},
                                 {"KmTotal", ftFloat, 0, "Km total", 7, coSomenteLeitura},
                                 {"TempoPercurso", ftInteger, 0, "Tmp perc", 5},
                                 {"TempoDesvioChegada", ftInteger, 0, "Tmp cheg", 5},
                                 {"TempoParada", ftInteger, 0, "Tmp parada", 5, Se(Padrao, coOculto)},
                                 {"TempoDesvioSaida", ftInteger, 0, "Tmp saída", 5},
                                 {"TempoTotal", ftInteger, 0, "Tmp total", 5, coSomenteLeitura}});
    cds->Criar(campos);
    TEvento& evento = GetEvento();
    for (const char* km : {"KmPercurso", "KmDesvioChegada", "KmParada", "KmDesvioSaida", "KmTotal"})
        cds->FieldByName(km).setDisplayFormat(QStringLiteral("#,##0.0"));
    // Times are kept as whole minutes; the handler only changes how they are shown.
    for (const char* t : {"TempoPercurso", "TempoDesvioChegada", "TempoParada", "TempoDesvioSaida", "TempoTotal"})
        cds->FieldByName(t).OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento);
    // The route's values are not typed by the user, so the rest, which deals with input, is for
    // the adjustable dataset only.
    if (Padrao)
        return;
    // The route has no values for these two columns, so a blank cannot fall back on one as it does
    // in the detour columns.
    cds->FieldByName("KmParada").setRequired(true);
    cds->FieldByName("TempoParada").setRequired(true);
    for (const char* km : {"KmDesvioChegada", "KmDesvioSaida"})
        cds->FieldByName(km).OnSetText = [this](Field& f, const QString& t) { KmSetText(f, t); };
    // Unlike KmSetText, an emptied cell becomes null instead of taking the route's value.
    cds->FieldByName("KmParada").OnSetText = [](Field& f, const QString& t) {
        if (t.trimmed().isEmpty()) {
            f.Clear();
            return;
        }
        f.setAsFloat(kmTempoItem::LerKm(f, t));
    };
    for (const char* t : {"TempoPercurso", "TempoDesvioChegada", "TempoDesvioSaida"})
        cds->FieldByName(t).OnSetText = [this](Field& f, const QString& s) { TempoSetText(f, s); };
    cds->FieldByName("TempoParada").OnSetText = std::bind_front(&TEvento::MinutoSetText, &evento);
}

// Read from the registry's current row at each call, so the registry must stay on the same set
// while the dialog is open.
int TFHorarioKmTempoItem::HorarioKmTempo_Id() const
{
    return FFormHorario->dsHorarioKmTempo->FieldByName(QStringLiteral("Id")).AsInteger();
}

// There is no separate flag: the button's enabled state is the answer. Enabling or disabling it
// for another reason would change when the user is asked to save.
bool TFHorarioKmTempoItem::Modificado() const
{
    return navSalvar->isEnabled();
}

void TFHorarioKmTempoItem::Modificar(bool Sim)
{
    navSalvar->setEnabled(Sim);
    navCancelar->setEnabled(Sim);
}

// FFormHorario must already be set, as both the title and the loading read the registry through
// it.
void TFHorarioKmTempoItem::FormShow()
{
    TFBaseDlg::FormShow();
    setWindowTitle(QStringLiteral("Km e tempos :: ")
                   + FFormHorario->dsHorarioKmTempo->FieldByName(QStringLiteral("Descricao")).AsString());
    CarregarKmTempo();
}

void TFHorarioKmTempoItem::FormCloseQuery(bool& CanClose)
{
    // The base decides first; the question about unsaved changes comes only if it agrees to close,
    // and Cancel there keeps the dialog open.
    TFBaseDlg::FormCloseQuery(CanClose);
    if (CanClose && !VerificarSalvarKmTempo())
        CanClose = false;
}

// An emptied detour takes the route's value of the same stop, found by HorarioItem_Id, and a typed
// one is parsed and rounded by LerKm. The field's own name picks the column, so one handler serves
// arrival and departure.
void TFHorarioKmTempoItem::KmSetText(Field& Sender, const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty()) {
        // The route's value of the stop comes back.
        const Variant item = cdsKmTempo->FieldByName("HorarioItem_Id").Value();
        // Locate moves the cursor of the dataset shown in the second grid, so its position is kept
        // and put back.
        const TBookmark b = cdsKmTempoPadrao->GetBookmark();
        if (cdsKmTempoPadrao->Locate(QStringLiteral("HorarioItem_Id"), item))
            Sender.setAsFloat(cdsKmTempoPadrao->FieldByName(Sender.FieldName()).AsFloat());
        else
            Sender.Clear();
        if (cdsKmTempoPadrao->BookmarkValid(b))
            cdsKmTempoPadrao->GotoBookmark(b);
        return;
    }
    Sender.setAsFloat(kmTempoItem::LerKm(Sender, t));
}

// The counterpart of KmSetText for minutes: typed text is converted by TextToMinutes, a blank
// brings back the route's time or, if the stop is not found there, clears the field.
void TFHorarioKmTempoItem::TempoSetText(Field& Sender, const QString& Text)
{
    const QString t = Text.trimmed();
    if (!t.isEmpty()) {
        Sender.setAsInteger(TextToMinutes(t));
        return;
    }
    const Variant item = cdsKmTempo->FieldByName("HorarioItem_Id").Value();
    const TBookmark b = cdsKmTempoPadrao->GetBookmark();
    if (cdsKmTempoPadrao->Locate(QStringLiteral("HorarioItem_Id"), item))
        Sender.setAsInteger(cdsKmTempoPadrao->FieldByName(Sender.FieldName()).AsInteger());
    else
        Sender.Clear();
    if (cdsKmTempoPadrao->BookmarkValid(b))
        cdsKmTempoPadrao->GotoBookmark(b);
}

// Checks the current row and raises on the first field that fails. It serves both as the check
// before a post and, called by ValidarKmTempo, on rows that were written with the events off.
void TFHorarioKmTempoItem::VerificarLinha(ClientDataSet& Grade)
{
    // Fields can be written only while the row is being edited; on a row that is only being read,
    // the values are checked as they are.
    if (Grade.IsEditing())
        for (const char* km : kmTempoItem::kKm) {
            Field& f = Grade.FieldByName(km);
            if (!f.IsNull())
                f.setAsFloat(kmTempoItem::Km(f.AsFloat()));
        }
    const auto falha = [&](const char* campo) {
        Field& f = Grade.FieldByName(campo);
        RaiseFieldErrorFmt(&f, SMsgValorInvalido, {f.DisplayLabel()});
    };
    const auto v = [&](const char* campo) { return Grade.FieldByName(campo).AsFloat(); };
    for (const char* km : kmTempoItem::kKm)
        if (v(km) < 0)
            falha(km);
    if (v("TempoPercurso") < 0)
        falha("TempoPercurso");
    // A detour has both a km and a time, or neither: 0 km with 0 min passes, 2.0 km with 0 min and
    // 0 km with 3 min fail. The error goes to the time column in either case. KmParada and
    // TempoParada are not tied to each other in this way.
    if (v("TempoDesvioChegada") < 0 || ((v("KmDesvioChegada") == 0) != (v("TempoDesvioChegada") == 0)))
        falha("TempoDesvioChegada");
    if (v("TempoParada") < 0)
        falha("TempoParada");
    if (v("TempoDesvioSaida") < 0 || ((v("KmDesvioSaida") == 0) != (v("TempoDesvioSaida") == 0)))
        falha("TempoDesvioSaida");
}

// Reads the set again, after settling unsaved changes. Cancel in that question leaves everything
// as it was.
void TFHorarioKmTempoItem::CarregarKmTempo()
{
    if (!VerificarSalvarKmTempo())
        return;
    // An edit can still be open when the user chose not to save.
    if (cdsKmTempo->IsEditing())
        cdsKmTempo->Cancel();
    // Remembers the stop rather than the row number, so the cursor finds it again even if the
    // stops have changed.
    const Variant atual = cdsKmTempo->IsEmpty() ? Variant() : cdsKmTempo->FieldByName("HorarioItem_Id").Value();
    cdsKmTempo->EmptyDataSet();
    cdsKmTempoPadrao->EmptyDataSet();
    Modificar(false);
    auto q = KyOpenQuery(*FFormHorario->dsMestre->Connection(), kmTempoItem::SqlCarregar(),
                         {{"HorarioKmTempo_Id", HorarioKmTempo_Id()}});
    const DisabledControls quieto(*cdsKmTempo);
    const DisabledControls quietoPadrao(*cdsKmTempoPadrao);
    const auto copiar = [&](ClientDataSet& d, const char* campo, const char* origem) {
        kmTempoItem::Escrever(d.FieldByName(campo), q->FieldByName(QLatin1String(origem)).Value());
    };
    // Rows are appended outside the refusal of new rows and the checks of the user's edits.
    {
        // With the events on, the first Append would be refused and each Post would recalculate a
        // half-filled grid.
        const kmTempoItem::EventosDesligados desligados(
            *cdsKmTempo, {&DataSet::BeforeInsert, &DataSet::AfterPost, &DataSet::BeforePost});
        for (; !q->Eof(); q->Next()) {
            cdsKmTempo->Append();
            for (const char* c : {"Id", "HorarioItem_Id", "ComplementoRota_Id", "Codigo", "Nome", "KmPercurso",
                                  "KmDesvioChegada", "KmParada", "KmDesvioSaida", "TempoPercurso", "TempoDesvioChegada",
                                  "TempoParada", "TempoDesvioSaida"})
                copiar(*cdsKmTempo, c, c);
            cdsKmTempo->Post();
            // One row here for each row above, in the same order. Skipping a stop in only one of
            // the datasets would break the comparison by row number.
            cdsKmTempoPadrao->Append();
            for (const char* c : {"HorarioItem_Id", "Codigo", "Nome", "KmPercurso"})
                copiar(*cdsKmTempoPadrao, c, c);
            // The query returns the route's values under the same names with a suffix:
            // KmDesvioSaida is filled from KmDesvioSaidaPadrao.
            for (const char* c :
                 {"KmDesvioChegada", "KmDesvioSaida", "TempoPercurso", "TempoDesvioChegada", "TempoDesvioSaida"})
                copiar(*cdsKmTempoPadrao, c, (QByteArray(c) + "Padrao").constData());
            cdsKmTempoPadrao->FieldByName("KmParada").setAsFloat(0);
            cdsKmTempoPadrao->FieldByName("TempoParada").setAsInteger(0);
            cdsKmTempoPadrao->Post();
        }
    }
    // Both are rebased to their first stop, so that their kilometres and times can be compared.
    // These writes do not count as changes, because RecalcularKmTempo switches AfterEdit off.
    RecalcularKmTempo(*cdsKmTempo);
    RecalcularKmTempo(*cdsKmTempoPadrao);
    cdsKmTempo->First();
    if (!atual.isNullOrUnassigned())
        cdsKmTempo->Locate(QStringLiteral("HorarioItem_Id"), atual);
}

void TFHorarioKmTempoItem::RecalcularKmTempo(ClientDataSet& Grade)
{
    if (cdsKmTempo->IsEmpty())
        return;
    // The grid's own writes run without the row events of the user's edits.
    const bool editavel = &Grade == cdsKmTempo;
    auto depois = editavel ? std::exchange(cdsKmTempo->AfterPost, nullptr) : DataSetNotifyEvent();
    auto antes = editavel ? std::exchange(cdsKmTempo->BeforePost, nullptr) : DataSetNotifyEvent();
    auto edicao = editavel ? std::exchange(cdsKmTempo->AfterEdit, nullptr) : DataSetNotifyEvent();
    // Runs also when a write raises; otherwise later edits by the user would go unchecked and
    // would not shift the following stops.
    const auto restaurar = qScopeGuard([&]() noexcept {
        if (editavel) {
            cdsKmTempo->AfterPost = std::move(depois);
            cdsKmTempo->BeforePost = std::move(antes);
            cdsKmTempo->AfterEdit = std::move(edicao);
        }
    });
    // Row by row number, the user's row kept: the grid is in route order.
    const int total = Grade.RecordCount();
    const int atual = Grade.RecNo();
    double k0 = 0, desvioKm = 0, paradaKm = 0;
    int t0 = 0, desvioTempo = 0, paradaTempo = 0;
    const DisabledControls quieto(Grade);
    for (int n = 1; n <= total; ++n) {
        Grade.setRecNo(n);
        const auto f = [&](const char* c) -> Field& { return Grade.FieldByName(c); };
        Grade.Edit();
        // The first stop's km and time are kept before being zeroed, since the later rows subtract
        // them. It has no arrival detour, as the trip starts there.
        if (n == 1) {
            k0 = f("KmPercurso").AsFloat();
            t0 = f("TempoPercurso").AsInteger();
            for (const char* c : {"KmPercurso", "KmDesvioChegada", "KmTotal"})
                kmTempoItem::Escrever(f(c), Variant(0.0));
            for (const char* c : {"TempoPercurso", "TempoDesvioChegada", "TempoTotal"})
                kmTempoItem::Escrever(f(c), Variant(0));
        } else {
            // KmPercurso and the totals are read only in the grid, hence Escrever; TempoPercurso
            // can be edited and is set directly.
            kmTempoItem::Escrever(f("KmPercurso"), Variant(f("KmPercurso").AsFloat() - k0));
            desvioKm += f("KmDesvioChegada").AsFloat();
            kmTempoItem::Escrever(f("KmTotal"), Variant(f("KmPercurso").AsFloat() + desvioKm + paradaKm));
            f("TempoPercurso").setAsInteger(f("TempoPercurso").AsInteger() - t0);
            desvioTempo += f("TempoDesvioChegada").AsInteger();
            kmTempoItem::Escrever(f("TempoTotal"), Variant(f("TempoPercurso").AsInteger() + desvioTempo + paradaTempo));
        }
        // The trip ends at the last stop, so nothing is driven on leaving it. With a single stop,
        // this block and the first-row one both apply.
        if (n == total) {
            f("KmDesvioSaida").setAsFloat(0);
            f("KmParada").setAsFloat(0);
            f("TempoDesvioSaida").setAsInteger(0);
        }
        // Added after the row's own total, so a stop's total is the value on arrival: its stop and
        // departure count only from the next stop on.
        desvioKm += f("KmDesvioSaida").AsFloat();
        paradaKm += f("KmParada").AsFloat();
        desvioTempo += f("TempoDesvioSaida").AsInteger();
        paradaTempo += f("TempoParada").AsInteger();
        Grade.Post();
    }
    // A grid that had no current row has no position to go back to.
    if (atual > 0)
        Grade.setRecNo(atual);
}

// Goes through the whole grid before a save. The row check is repeated because rows written by an
// import or by the shift of later times did not pass through BeforePost.
void TFHorarioKmTempoItem::ValidarKmTempo()
{
    // The post runs the usual row events, so a change still being typed is checked and shifts the
    // later stops before the grid is judged.
    if (cdsKmTempo->IsEditing())
        cdsKmTempo->Post();
    // The failing stop stays current, for the focus to reach its cell.
    int anterior = 0;
    bool primeiro = true;
    for (cdsKmTempo->First(); !cdsKmTempo->Eof(); cdsKmTempo->Next()) {
        VerificarLinha(*cdsKmTempo);
        const int tempo = cdsKmTempo->FieldByName("TempoPercurso").AsInteger();
        // Travel times must strictly increase along the route: 0, 25, 40 passes, 0, 25, 25 fails
        // at the third stop. The first stop has nothing to be compared with.
        if (!primeiro && tempo <= anterior) {
            Field& f = cdsKmTempo->FieldByName("TempoPercurso");
            RaiseFieldErrorFmt(&f, QStringLiteral("O tempo de percurso do seccionamento %s não é válido."),
                               {cdsKmTempo->FieldByName("Codigo").AsString()});
        }
        primeiro = false;
        anterior = tempo;
    }
}

// Works in two stages: the grid is first sorted into stops equal to the route and rows to store,
// without touching the database, then everything is written in one transaction.
void TFHorarioKmTempoItem::SalvarKmTempo()
{
    ValidarKmTempo();
    const int conjunto = HorarioKmTempo_Id();
    // Stops back at the route's values. They need no stored row, so a row left from an earlier
    // save is deleted.
    QList<Variant> iguais;
    // The values each written stop gets, by column ("Item": its HorarioItem_Id), and its row in
    // the order of the columns.
    std::vector<std::map<QString, Variant>> novos;
    std::vector<std::vector<KyInsertValue>> linhas;
    {
        const DisabledControls quieto(*cdsKmTempo, DisabledControls::RestoreCursor);
        for (cdsKmTempo->First(); !cdsKmTempo->Eof(); cdsKmTempo->Next()) {
            const auto f = [this](const char* c) -> Field& { return cdsKmTempo->FieldByName(c); };
            // Also puts the route's dataset on this stop, which the comparisons below read from. A
            // stop missing there stops the save before anything is written.
            if (!cdsKmTempoPadrao->Locate(QStringLiteral("HorarioItem_Id"), f("HorarioItem_Id").Value()))
                RaiseErrorFmt(QStringLiteral("Km e tempos padrão do seccionamento %s não foi encontrado."),
                              {f("Codigo").AsString()});
            const auto p = [this](const char* c) -> Field& { return cdsKmTempoPadrao->FieldByName(c); };
            // The route has no stop km or time, so these two are compared with 0 and the others
            // with the route's values.
            bool igual = f("KmParada").AsFloat() == 0 && f("TempoParada").AsInteger() == 0;
            for (const char* c : kmTempoItem::kComparados)
                igual = igual && kmTempoItem::Igual(f(c), p(c));
            if (igual) {
                iguais << f("HorarioItem_Id").Value();
                continue;
            }
            novos.emplace_back();
            // Records the value for the audit and hands it on to the insert row, so both get the
            // same one.
            const auto valor = [&](const char* nome, const Variant& v) {
                novos.back()[QLatin1String(nome)] = v;
                return v;
            };
            // Stores a detour in the form SqlCarregar reads. With a route detour of 2.0 km and 5
            // min, 2.0 km and 8 min is stored as null and 3, and 4.0 km and 9 min as 4.0 and 9. A
            // null km keeps following the route if the route's value changes later.
            const auto desvio = [&](const char* km, const char* tempo) {
                if (kmTempoItem::Igual(f(km), p(km)))
                    return std::pair{valor(km, Variant::null()),
                                     valor(tempo, f(tempo).AsInteger() - p(tempo).AsInteger())};
                return std::pair{valor(km, kmTempoItem::Km(f(km).AsFloat())), valor(tempo, f(tempo).AsInteger())};
            };
            const auto chegada = desvio("KmDesvioChegada", "TempoDesvioChegada");
            const auto saida = desvio("KmDesvioSaida", "TempoDesvioSaida");
            // The values stand in the order of the INSERT's column list below; a column moved in
            // one has to be moved in the other.
            linhas.push_back({conjunto, valor("Item", f("HorarioItem_Id").Value()), chegada.first, chegada.second,
                              valor("KmParada", kmTempoItem::Km(f("KmParada").AsFloat())), saida.first, saida.second,
                              valor("TempoParada", f("TempoParada").AsInteger()),
                              valor("TempoPercurso", f("TempoPercurso").AsInteger() - p("TempoPercurso").AsInteger())});
        }
    }

    SqlConnection& c = *FFormHorario->dsMestre->Connection();
    // The values have all been checked by now. The rows and their audit are written together and
    // count only from the commit at the end.
    SqlTransaction tx(c);
    // An empty list would give an IN () that MySQL does not accept.
    if (!iguais.isEmpty()) {
        SqlBinds b = {{"K", conjunto}};
        const QString lista = KyBindList("Item", iguais, b);
        const QString condicao = QStringLiteral("HorarioKmTempo_Id = :K AND HorarioItem_Id IN (%1)").arg(lista);
        // The audit selects the rows from the table itself, so it has to run before the delete,
        // with the same condition and binds. Stops that had no stored row simply match nothing.
        kmTempoItem::Auditar(c, QStringLiteral("Exclusao"), kmTempoItem::kAuditados,
                             QStringLiteral("SELECT Id AS Chave{valores} FROM HorarioKmTempoItem WHERE ") + condicao,
                             b);
        KyExecSQL(c, QStringLiteral("DELETE FROM HorarioKmTempoItem WHERE ") + condicao, b);
    }
    if (!linhas.empty()) {
        // The audit rows the posts of the stops would write: the changed values of the stored rows
        // before the write, every value of the new rows after it.
        kmTempoItem::AuditarAlteracoes(c, conjunto, novos);
        // Marks where the new rows begin: if the highest Id is 500, rows inserted now come above
        // it, while a row overwritten in place keeps its old Id and is not audited again as new.
        const std::int64_t ultimo =
            KyScalar(c, QStringLiteral("SELECT IFNULL(MAX(Id), 0) FROM HorarioKmTempoItem")).toInt64();
        // One statement both inserts and overwrites. The overwrite depends on a unique key over
        // the set and the stop, since the Id is not among the inserted columns.
        KyMultiInsert insercao(
            c,
            QStringLiteral(
                "INSERT INTO HorarioKmTempoItem (HorarioKmTempo_Id, HorarioItem_Id, KmDesvioChegada,"
                " TempoDesvioChegada, KmParada, KmDesvioSaida, TempoDesvioSaida, TempoParada, TempoPercurso)"),
            QStringLiteral("ON DUPLICATE KEY UPDATE KmDesvioChegada = VALUES(KmDesvioChegada),"
                           " TempoDesvioChegada = VALUES(TempoDesvioChegada), KmParada = VALUES(KmParada),"
                           " KmDesvioSaida = VALUES(KmDesvioSaida), TempoDesvioSaida = VALUES(TempoDesvioSaida),"
                           " TempoParada = VALUES(TempoParada), TempoPercurso = VALUES(TempoPercurso)"));
        for (const std::vector<KyInsertValue>& l : linhas)
            insercao.Add(l);
        insercao.Send();
        kmTempoItem::Auditar(c, QStringLiteral("Inclusao"), kmTempoItem::kAuditados,
                             QStringLiteral("SELECT Id AS Chave{valores} FROM HorarioKmTempoItem"
                                            " WHERE HorarioKmTempo_Id = :K AND Id > :Ultimo"),
                             {{"K", conjunto}, {"Ultimo", Variant(ultimo)}});
    }
    tx.commit();
    // Only after the commit: if the save raises, the changes still count as unsaved.
    Modificar(false);
    DM->InvalidarHorarioCache();
}

// True means the caller may go on. A save that fails raises instead of returning. No clears only
// the mark of unsaved changes and leaves the grid's values alone, so a caller that needs the
// stored values must read them again, as CarregarKmTempo does.
bool TFHorarioKmTempoItem::VerificarSalvarKmTempo()
{
    if (!Modificado())
        return true;
    switch (
        MessageDlgDef(QStringLiteral("Deseja salvar as alterações?"), mtConfirmation, {mbYes, mbNo, mbCancel}, mbYes)) {
    case mrYes: SalvarKmTempo(); return true;
    case mrNo: Modificar(false); return true;
    default: return false;
    }
}

void TFHorarioKmTempoItem::navCancelarClick()
{
    // No is the default answer, so an accidental Enter does not throw the edits away.
    if (MessageDlgDef(QStringLiteral("Deseja cancelar as alterações?"), mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    if (cdsKmTempo->IsEditing())
        cdsKmTempo->Cancel();
    // Cleared before the reload, which would otherwise ask whether to save the changes just given
    // up.
    Modificar(false);
    CarregarKmTempo();
}

void TFHorarioKmTempoItem::navSimularClick()
{
    // The simulation starts only once unsaved changes are settled; Cancel stops here.
    if (!VerificarSalvarKmTempo())
        return;
    FFormHorario->SimularViagem();
}

// Offers the sets of the other schedules with the same line code and direction. The choice is read
// from the list's current row after the dialog confirms.
void TFHorarioKmTempoItem::navImportarClick()
{
    TKyZDataSet& mestre = *FFormHorario->dsMestre;
    auto lista = KyOpenQuery(*mestre.Connection(), QStringLiteral(R"(
        SELECT Linha.Codigo AS Linha_Codigo, Horario.HoraSaida AS Horario_HoraSaida,
               Horario.Sentido AS Horario_Sentido, HorarioKmTempo.Id AS HorarioKmTempo_Id,
               HorarioKmTempo.Descricao AS HorarioKmTempo_Descricao
          FROM Horario
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN HorarioKmTempo ON HorarioKmTempo.Horario_Id = Horario.Id
         WHERE Horario.Id <> :Horario_Id AND Linha.Codigo = :Linha_Codigo AND Horario.Sentido = :Horario_Sentido
         ORDER BY Horario.HoraSaida, HorarioKmTempo.Id)"),
                             {{"Horario_Id", mestre.FieldByName(QStringLiteral("Id")).AsInteger()},
                              {"Linha_Codigo", mestre.FieldByName(QStringLiteral("Linha_Codigo")).AsString()},
                              {"Horario_Sentido", mestre.FieldByName(QStringLiteral("Sentido")).AsString()}});
    const struct {
        const char* campo;
        const char* rotulo;
        int largura;
    } colunas[] = {{"Linha_Codigo", "Linha", 8},
                   {"Horario_HoraSaida", "Horário", 8},
                   {"Horario_Sentido", "Sentido", 8},
                   {"HorarioKmTempo_Descricao", "Tabela de km e tempos", 40}};
    for (const auto& c : colunas) {
        Field& f = lista->FieldByName(QLatin1String(c.campo));
        f.setDisplayLabel(QString::fromUtf8(c.rotulo));
        f.setDisplayWidth(c.largura);
    }
    lista->FieldByName(QStringLiteral("Horario_HoraSaida")).setDisplayFormat(QStringLiteral("hh:nn"));
    // Hidden from the user but kept in the query, as it is the value passed on to the import.
    lista->FieldByName(QStringLiteral("HorarioKmTempo_Id")).setVisible(false);
    if (!MsgDadosSelecionar(lista.get(), 450, 350, QStringLiteral("Importar km e tempos"),
                            QStringLiteral("Escolha a tabela de km e tempos e confirme.")))
        return;
    ImportarKmTempo(lista->FieldByName(QStringLiteral("HorarioKmTempo_Id")).AsInteger());
}

// Brings another set's values into the grid only; nothing is stored until the user saves. Stops
// are matched by ComplementoRota_Id and km, and stops of the source that this schedule does not
// have are skipped.
void TFHorarioKmTempoItem::ImportarKmTempo(int Origem_Id)
{
    if (cdsKmTempo->IsEditing())
        cdsKmTempo->Post();
    SqlConnection& c = *FFormHorario->dsMestre->Connection();
    // The lowest route km among this schedule's stops. The grid counts km from its first stop and
    // the source query from the route's start, so this is subtracted from the source: with a base
    // of 10, a source stop at km 30 is looked for at 20.
    const double base =
        KyScalar(c, QStringLiteral(R"(
        SELECT MIN(LinhaKmTempo.KmPercurso)
          FROM Horario
          JOIN HorarioItem ON HorarioItem.Horario_Id = Horario.Id
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
          JOIN LinhaKmTempo ON LinhaKmTempo.Sentido = Horario.Sentido
           AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
           AND LinhaKmTempo.ComplementoRota_Id = HorarioItem.ComplementoRota_Id
         WHERE Horario.Id = :Horario_Id)"),
                 {{"Horario_Id", FFormHorario->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger()}})
            .toDouble();
    // Read with the loading query, so the detours come as values in force and not as stored
    // differences, even if the source set follows its route.
    auto origem = KyOpenQuery(c, kmTempoItem::SqlCarregar(), {{"HorarioKmTempo_Id", Origem_Id}});
    static const char* const copiados[] = {"KmDesvioChegada",    "KmParada",    "KmDesvioSaida",
                                           "TempoDesvioChegada", "TempoParada", "TempoDesvioSaida"};
    // The grid's own writes run without the row events of the user's edits.
    const kmTempoItem::EventosDesligados desligados(*cdsKmTempo,
                                                    {&DataSet::AfterPost, &DataSet::BeforePost, &DataSet::AfterEdit});
    bool achou = false;
    int p = 0, q = 0;
    for (; !origem->Eof(); origem->Next()) {
        const double km = origem->FieldByName(QStringLiteral("KmPercurso")).AsFloat() - base;
        const Variant complemento = origem->FieldByName(QStringLiteral("ComplementoRota_Id")).Value();
        bool casou = false;
        // On a match the loop ends with the cursor on the stop, which is the row edited below.
        for (cdsKmTempo->First(); !cdsKmTempo->Eof(); cdsKmTempo->Next()) {
            casou = cdsKmTempo->FieldByName("ComplementoRota_Id").AsInteger() == complemento.toInt()
                    && std::fabs(cdsKmTempo->FieldByName("KmPercurso").AsFloat() - km) < 0.001;
            if (casou)
                break;
        }
        if (!casou)
            continue;
        const int tempo = origem->FieldByName(QStringLiteral("TempoPercurso")).AsInteger();
        // The first matching stop ties the two time scales together and keeps its own travel time.
        // If it stands at 20 here and at 50 in the source, a later source time of 65 becomes 20 +
        // (65 - 50) = 35.
        if (!achou) {
            achou = true;
            p = cdsKmTempo->FieldByName("TempoPercurso").AsInteger();
            q = tempo;
            // Set by hand because AfterEdit is switched off. With no matching stop the grid stays
            // unmodified.
            Modificar(true);
        }
        cdsKmTempo->Edit();
        for (const char* campo : copiados)
            cdsKmTempo->FieldByName(campo).setValue(origem->FieldByName(QLatin1String(campo)).Value());
        cdsKmTempo->FieldByName("TempoPercurso").setAsInteger(p + (tempo - q));
        cdsKmTempo->Post();
    }
    cdsKmTempo->First();
    // The copied values can include an arrival detour on the first stop or a departure on the
    // last, which this clears before rebuilding the totals. The row events are still off here and
    // come back when the function ends.
    RecalcularKmTempo(*cdsKmTempo);
}

void AbrirHorarioKmTempoItem(TFCadHorario* Form)
{
    std::unique_ptr<TFHorarioKmTempoItem> dlg(CreateForm<TFHorarioKmTempoItem>());
    // Set before the dialog is shown, since FormShow already reads the registry through it.
    dlg->FFormHorario = Form;
    dlg->ShowModal();
}
