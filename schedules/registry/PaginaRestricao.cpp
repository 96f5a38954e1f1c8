/*
 * Runs the grid page that edits restrictions between two stops, for whichever owner table
 * TDonoPaginaRestricao describes. Descrever gives the dataset its fields and edit handlers, and
 * Montar prepares the grid around it. A stop arrives either as a typed code, through
 * SeccionamentoSetText, or from the owner's search, through BuscarParada. The prefix "Origem" or
 * "Destino" selects the end and builds its field names, so those names must keep that pattern.
 * VerificarSalvar enforces the rule for saving: at least one end is filled, and an end has a type
 * exactly when it has a stop.
 */
#include "PaginaRestricao.h"

#include "Exception.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyZDataSet.h"
#include "uEvento.h"
#include "uRegistros.h"

#include <QBoxLayout>
#include <QLabel>

#include <deque>

namespace paginaRestricao {

const QString SCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
// TipoPadrao writes "Origem" and "Destino" as literals, so both must stay in these lists.
const QStringList STiposOrigem = {QStringLiteral("Origem"), QStringLiteral("Embarque")};
const QStringList STiposDestino = {QStringLiteral("Destino"), QStringLiteral("Desembarque")};
// "Ambos" is also the default value of the Tipo field.
const QStringList SCanais = {QStringLiteral("Agência"), QStringLiteral("Internet"), QStringLiteral("Ambos")};

} // namespace paginaRestricao

// The dataset and grid are kept as plain pointers and the handlers set below capture this object,
// so all three must be alive while the grid paints or the dataset opens.
TPaginaRestricao::TPaginaRestricao(TKyZDataSet* Restricao, TKyDBGrid* Grade, TDonoPaginaRestricao Dono, QObject* Parent)
    : QObject(Parent), m_restricao(Restricao), m_grade(Grade), m_dono(std::move(Dono))
{
}

void TPaginaRestricao::Montar(TKyDataSource* Fonte)
{
    auto* legenda =
        new QLabel(QStringLiteral("<span style=\"background-color:red; color:red\">&nbsp;&nbsp;&nbsp;</span>&nbsp;"
                                  "Restrição bloqueada geral (incluindo até os aproveitamentos)"),
                   m_grade->parentWidget());
    legenda->setObjectName(QStringLiteral("lblRestricaoLegenda"));
    if (auto* caixa = qobject_cast<QBoxLayout*>(m_grade->parentWidget()->layout())) {
        const int i = caixa->indexOf(m_grade);
        // indexOf gives -1 when the grid is not a direct item of the layout, and the legend then
        // goes to the end. With the grid at index 2 it goes in at 3, right after it.
        caixa->insertWidget(i < 0 ? caixa->count() : i + 1, legenda);
    }
    m_grade->setBooleanFields({QStringLiteral("Ativa=1,0"), QStringLiteral("BloquearConexao=1,0"),
                               QStringLiteral("BloquearAproveitamento=1,0")});
    m_grade->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        // The value is taken from the row being drawn, not from the current record, or every row
        // would get the current one's colour. A negative row holds no record and keeps its colour.
        if (g.DrawnRow() >= 0
            && m_restricao->ViewValue(g.DrawnRow(), m_restricao->FieldByName("BloquearAproveitamento")).toInt() == 1)
            fonte = QColor(Qt::red);
    };
    // Tab moves between cells only while a record is being edited; otherwise it leaves the grid.
    // The direct call below sets the starting state, and the signal keeps it in step afterwards.
    const auto tabulacao = [this] { m_grade->SetOption(dgTabs, m_restricao->IsEditing()); };
    tabulacao();
    connect(Fonte, &DataSource::stateChange, m_grade, tabulacao);
}

void TPaginaRestricao::Descrever()
{
    using namespace paginaRestricao;
    TEvento& evento = GetEvento();
    const TKyMetaFieldFlags escrito = ffInsert | ffModify | ffHistory;
    // The origins named by the table, alive while the columns are described.
    std::deque<QByteArray> nomes;
    // The pointer returned points into an element of nomes. A deque does not move its elements
    // when one is appended, so earlier pointers stay valid, but none outlives this method. For a
    // table T, coluna("Tipo") gives "T.Tipo".
    const auto coluna = [&](const char* c) {
        return nomes.emplace_back(QByteArray(m_dono.Tabela) + '.' + c).constData();
    };
    // The handler runs on later edits, after this method has returned, so it holds its own copy of
    // the list.
    const auto lista = [&evento](TKyMetaFieldDef d, QStringList itens) {
        d.OnSetText = [&evento, itens](Field& f, const QString& t) { evento.EnumSetText(f, t, itens); };
        return d;
    };
    // The three checkbox columns differ only in name, label, width and default. Their data type,
    // flags and accepted characters come from the owner, because its table decides how a mark is
    // stored.
    const auto marca = [&](const char* campo, const char* rotulo, int largura, int padrao) {
        return TKyMetaFieldDef{.FieldName = campo,
                               .Origin = coluna(campo),
                               .DataType = m_dono.TipoMarca,
                               .Alignment = faCenter,
                               .DisplayLabel = rotulo,
                               .DisplayWidth = largura,
                               .DefaultValue = padrao,
                               .Flags = m_dono.FlagsMarca,
                               .ValidChars = m_dono.LetrasMarca,
                               .OnGetText = std::bind_front(&TEvento::CheckBoxGetText, &evento),
                               .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)};
    };
    // Only the pointer to the prefix is captured, so it must be a string literal that is still
    // there when the user types.
    const auto secc = [this](TKyMetaFieldDef d, const char* prefixo) {
        d.OnSetText = [this, prefixo](Field&, const QString& t) { SeccionamentoSetText(prefixo, t); };
        return d;
    };
    // LEFT JOIN, because a restriction may name just one end; an inner join would hide those rows.
    // Seccionamento is joined twice, once for each end, under the aliases that the field origins
    // use.
    const QByteArray juncoes = "LEFT JOIN Seccionamento AS Origem ON Origem.Id = " + QByteArray(m_dono.Tabela)
                               + ".Seccionamento_Id_Inicial LEFT JOIN Seccionamento AS Destino ON Destino.Id = "
                               + QByteArray(m_dono.Tabela) + ".Seccionamento_Id_Final";
    // The codes and names shown belong to the joined stops and carry no write flags. What the
    // restriction itself stores is the pair of ids, Seccionamento_Id_Inicial and
    // Seccionamento_Id_Final.
    TKyMetadata& m = m_restricao->Metadata();
    // clang-format off
    m.Describe({.TableName = m_dono.Tabela, .Joins = juncoes.constData(), .Order = m_dono.Ordem}, {
        {.FieldName = "Id", .Origin = coluna("Id"), .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = m_dono.Paradas.Chave, .Origin = coluna(m_dono.Paradas.Chave), .DataType = ftInteger,
         .Flags = m_dono.FlagsChave},
        {.FieldName = "Origem_Id", .Origin = coluna("Seccionamento_Id_Inicial"), .DataType = ftInteger,
         .Flags = m_dono.FlagsSeccionamento},
        secc({.FieldName = "Origem_Codigo", .Origin = "Origem.Codigo", .DataType = ftString, .DisplayLabel = "Origem",
              .DisplayWidth = 7, .Flags = 0}, "Origem"),
        {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString,
         .DisplayLabel = m_dono.RotuloNomeOrigem, .DisplayWidth = m_dono.LarguraNomeOrigem, .Flags = ffReadOnly},
        lista({.FieldName = "TipoInicial", .Origin = coluna("TipoInicial"), .DataType = ftString, .Size = 15,
               .DisplayLabel = "Tipo origem", .DisplayWidth = 11, .Flags = escrito}, STiposOrigem),
        {.FieldName = "Destino_Id", .Origin = coluna("Seccionamento_Id_Final"), .DataType = ftInteger,
         .Flags = m_dono.FlagsSeccionamento},
        secc({.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .DisplayLabel = "Destino",
              .DisplayWidth = 7, .Flags = 0}, "Destino"),
        {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString,
         .DisplayLabel = m_dono.RotuloNomeDestino, .DisplayWidth = m_dono.LarguraNomeDestino, .Flags = ffReadOnly},
        lista({.FieldName = "TipoFinal", .Origin = coluna("TipoFinal"), .DataType = ftString, .Size = 15,
               .DisplayLabel = "Tipo destino", .DisplayWidth = 14, .Flags = escrito}, STiposDestino),
    });
    // The owner's own fields are described between the two ends and the common columns, so they
    // take that place in the field order.
    if (m_dono.Proprias)
        m_dono.Proprias(m);
    // A new restriction starts active and blocking connections, but without the general block that
    // paints its row red.
    m.AddFields({
        lista({.FieldName = "Tipo", .Origin = coluna("Tipo"), .DataType = ftString, .Size = 10,
               .DisplayLabel = "Tipo", .DisplayWidth = 8, .DefaultValue = "Ambos", .Flags = escrito | ffRequired},
              SCanais),
        marca("Ativa", "Ativa?", 5, 1),
        marca("BloquearConexao", "Bloquear conexão?", 14, 1),
        marca("BloquearAproveitamento", "Bloquear geral?", 14, 0),
    });
    // clang-format on
    m_restricao->AfterOpen = [this](DataSet&) {
        // These are the same lists the text handlers received, so what the grid offers and what
        // typing is checked against stay alike.
        m_grade->SetPickList(QStringLiteral("TipoInicial"), STiposOrigem);
        m_grade->SetPickList(QStringLiteral("TipoFinal"), STiposDestino);
        m_grade->SetPickList(QStringLiteral("Tipo"), SCanais);
        m_grade->SetButtonStyle(QStringLiteral("Origem_Codigo"), cbsEllipsis);
        m_grade->SetButtonStyle(QStringLiteral("Destino_Codigo"), cbsEllipsis);
    };
}

void TPaginaRestricao::SeccionamentoSetText(const char* Prefixo, const QString& Text)
{
    const QString p = QLatin1String(Prefixo);
    // The lookup must come first, since the id it leaves decides the type. A null id means no
    // stop, and the type is cleared with it; otherwise an empty type gets its default.
    ParadaSetText(m_dono.Paradas, *m_restricao, p, Text);
    if (m_restricao->FieldByName(p + QStringLiteral("_Id")).IsNull())
        m_restricao
            ->FieldByName(p == QLatin1String("Origem") ? QStringLiteral("TipoInicial") : QStringLiteral("TipoFinal"))
            .Clear();
    else
        TipoPadrao(p);
}

QString TPaginaRestricao::BuscarParada()
{
    const QString prefixo = PontaNaGrade(*m_grade, {QStringLiteral("Origem"), QStringLiteral("Destino")});
    TSeccionamento s;
    // The search is not started unless the grid stands on one of the two ends. An empty result
    // tells the caller that nothing was filled.
    if (prefixo.isEmpty() || !m_dono.BuscarParada(s))
        return {};
    PreencherParada(*m_restricao, prefixo, s);
    return prefixo;
}

void TPaginaRestricao::TipoPadrao(const QString& Prefixo)
{
    const bool origem = Prefixo == QLatin1String("Origem");
    Field& tipo = m_restricao->FieldByName(origem ? QStringLiteral("TipoInicial") : QStringLiteral("TipoFinal"));
    // Only an empty type is filled, so a chosen "Embarque" survives a change of stop.
    if (tipo.AsString().isEmpty())
        tipo.setAsString(origem ? QStringLiteral("Origem") : QStringLiteral("Destino"));
}

void TPaginaRestricao::VerificarSalvar()
{
    using namespace paginaRestricao;
    Field& origem = m_restricao->FieldByName(QStringLiteral("Origem_Codigo"));
    Field& destino = m_restricao->FieldByName(QStringLiteral("Destino_Codigo"));
    const QString o = origem.AsString().trimmed();
    const QString d = destino.AsString().trimmed();
    // One end is enough: an origin without a destination passes, and only two blanks are refused.
    if (o.isEmpty() && d.isEmpty())
        RaiseFieldErrorFmt(&origem, SCampoEmBranco, {QStringLiteral("Origem")});
    // Two blanks were refused above, so equality here means the same code at both ends. The codes
    // are compared trimmed and with case.
    if (o == d)
        RaiseFieldErrorFmt(&destino, QStringLiteral("'%s' e '%s' não podem ser iguais."),
                           {QStringLiteral("Origem"), QStringLiteral("Destino")});
    Field& tipoInicial = m_restricao->FieldByName(QStringLiteral("TipoInicial"));
    Field& tipoFinal = m_restricao->FieldByName(QStringLiteral("TipoFinal"));
    // A type is demanded only for an end that has a stop.
    if (!o.isEmpty() && tipoInicial.AsString().isEmpty())
        RaiseFieldErrorFmt(&tipoInicial, SCampoEmBranco, {QStringLiteral("Tipo origem")});
    if (!d.isEmpty() && tipoFinal.AsString().isEmpty())
        RaiseFieldErrorFmt(&tipoFinal, SCampoEmBranco, {QStringLiteral("Tipo destino")});
    // A type left over from a removed stop is dropped, so this must run before the record is
    // written.
    if (o.isEmpty())
        tipoInicial.Clear();
    if (d.isEmpty())
        tipoFinal.Clear();
}
