// The agency voucher's lines and their reservations.

#include "LinhasAlp.h"

#include "AgenciaAlp.h"
#include "DataModule.h"
#include "Exception.h"
#include "GravacaoReserva.h"
#include "KyDBClient.h"
#include "KyDescontoTS.h"
#include "KyHorarioTS.h"
#include "KyMessages.h"
#include "KyMultiInsert.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

#include <QStringList>

namespace linhasAlp {

// Named, not anonymous: the library is compiled in batches of files.
namespace interno {

// Display format of the money columns in the two in-memory tables filled below. It shapes what the
// grid shows; the stored amount keeps its full value.
const char* const SMoeda = "#,##0.00";

// The ids of the newest sections of the four codes, in one read; a code without a section is refused.
struct TSecoes {
    // Zero marks a stop not yet found. A TSecoes that secoes returns has four real ids, because a
    // missing one raises before the return.
    int Origem = 0;
    int Destino = 0;
    int Embarque = 0;
    int Desembarque = 0;
};

// Turns the four stop codes into ids. The first code without a section raises with that code in
// the message, in the order origin, destination, boarding, landing. The same code may come twice,
// as when the passenger boards at the origin, and then gives the same id twice.
TSecoes secoes(SqlConnection& c, const QString& origem, const QString& destino, const QString& embarque,
               const QString& desembarque)
{
    // The outer SELECT has no FROM, so it gives exactly one row whatever the codes are. An unknown
    // code shows up as a NULL column and not as an empty result, which is why the loop tests
    // IsNull and nothing tests IsEmpty.
    const auto q =
        KyOpenQuery(c, QStringLiteral(R"(
        SELECT (SELECT Id FROM Seccionamento WHERE Codigo = :Origem ORDER BY Id DESC LIMIT 1) AS Origem,
               (SELECT Id FROM Seccionamento WHERE Codigo = :Destino ORDER BY Id DESC LIMIT 1) AS Destino,
               (SELECT Id FROM Seccionamento WHERE Codigo = :Embarque ORDER BY Id DESC LIMIT 1) AS Embarque,
               (SELECT Id FROM Seccionamento WHERE Codigo = :Desembarque ORDER BY Id DESC LIMIT 1) AS Desembarque)"),
                    {{"Origem", origem}, {"Destino", destino}, {"Embarque", embarque}, {"Desembarque", desembarque}});
    TSecoes s;
    // This array and ids below are matched by position. A stop added or moved in one must be added
    // or moved in the other, and the loop's limit of 4 changed with them, or an id lands in the
    // wrong field.
    const std::pair<const char*, const QString*> codigos[] = {
        {"Origem", &origem}, {"Destino", &destino}, {"Embarque", &embarque}, {"Desembarque", &desembarque}};
    int* ids[] = {&s.Origem, &s.Destino, &s.Embarque, &s.Desembarque};
    for (std::size_t i = 0; i < 4; ++i) {
        const Field& f = q->FieldByName(QLatin1String(codigos[i].first));
        if (f.IsNull())
            RaiseErrorFmt(agenciaAlp::SSeccionamentoNaoCadastrado, {*codigos[i].second});
        *ids[i] = f.AsInteger();
    }
    return s;
}

// A plain DELETE of a line's rows of one table, its audit rows first (none when nothing goes).
void excluir(SqlConnection& c, int Alp_Id, const char* tabela, const char* coluna, int Linha_Id)
{
    // Table and column names are joined into the text because a bind can carry a value but not a
    // name. The callers pass fixed literals; user input must not reach these two parameters.
    const QString t = QString::fromLatin1(tabela);
    const QString onde = QStringLiteral(" WHERE ") + QLatin1String(coluna) + QStringLiteral(" = :Linha_Id");
    const SqlBinds binds = {{"Linha_Id", Linha_Id}};
    // The audit SELECT and the DELETE share the same condition and binds, so the rows recorded are
    // the rows removed. The audit has to run first: after the DELETE its SELECT would find
    // nothing.
    alpModelo::AuditarExclusao(c, Alp_Id, t, QStringLiteral("SELECT Id FROM ") + t + onde, binds);
    KyExecSQL(c, QStringLiteral("DELETE FROM ") + t + onde, binds);
}

// A line's own rows, children before the line.
void excluirLinha(SqlConnection& c, int Alp_Id, int Linha_Id)
{
    // Each pair is a child table and its column that points at the line. A new child table of
    // AlpPassagem belongs in this list, or its rows outlive the line or block the delete. For
    // AlpPassagemReserva the link row goes, while the ticket in RoDaz.MVDQA50 is left as it is.
    const char* const filhos[][2] = {
        {"AlpPassagemCheckin", "AlpPassagem_Id"},   {"AlpPassagemBPe", "ALPPassagem_Id"},
        {"AlpPassagemReserva", "AlpPassagem_Id"},   {"AlpPassagemPassageiro", "ALPPassagem_Id"},
        {"AlpPassagemRecurso", "AlpPassagem_Id"},   {"AlpPassagemDesconto", "AlpPassagem_Id"},
        {"AlpPassagemAdicional", "ALPPassagem_Id"},
    };
    for (const auto& f : filhos)
        excluir(c, Alp_Id, f[0], f[1], Linha_Id);
    // The line's own row goes last and is found by its key, so the column passed here is Id and
    // not a reference to the line.
    excluir(c, Alp_Id, "AlpPassagem", "Id", Linha_Id);
}

// The line's row as the lines dataset writes it: its audited fields.
void linhaDataSet(TKyZDataSet& ds, SqlConnection& c)
{
    // Fields with these flags are written on insert and on change and are kept in the history.
    // ALP_Id below has ffInsert alone, since a line does not move to another voucher through this
    // dataset.
    constexpr TKyMetaFieldFlags auditado = ffInsert | ffModify | ffHistory;
    // The filter given below asks for rows whose key is NULL, so the dataset opens without loading
    // stored lines. It serves GravarLinha to append one row, with the field list deciding what is
    // written and audited.
    ds.setConnection(&c);
    // clang-format off
    ds.Metadata().Describe({.TableName = "AlpPassagem", .Filter = "AlpPassagem.Id IS NULL"}, {
        {.FieldName = "Id", .Origin = "AlpPassagem.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "ALP_Id", .Origin = "AlpPassagem.ALP_Id", .DataType = ftInteger, .Flags = ffInsert},
        {.FieldName = "Quantidade", .Origin = "AlpPassagem.Quantidade", .DataType = ftInteger, .Flags = auditado},
        {.FieldName = "Origem_Id", .Origin = "AlpPassagem.Seccionamento_Id_Origem", .DataType = ftInteger,
         .Flags = auditado},
        {.FieldName = "Destino_Id", .Origin = "AlpPassagem.Seccionamento_Id_Destino", .DataType = ftInteger,
         .Flags = auditado},
        {.FieldName = "Viagem_Id", .Origin = "AlpPassagem.Viagem_Id", .DataType = ftInteger, .Flags = auditado},
        {.FieldName = "Tarifa", .Origin = "AlpPassagem.Tarifa", .DataType = ftCurrency, .Flags = auditado},
        {.FieldName = "Seguro", .Origin = "AlpPassagem.Seguro", .DataType = ftCurrency, .Flags = auditado},
        {.FieldName = "TaxaEmbarque", .Origin = "AlpPassagem.TaxaEmbarque", .DataType = ftCurrency,
         .Flags = auditado},
    });
    // clang-format on
    ds.Open();
}

// In the structs of this code 0 means "no id". It is stored as NULL, and LerLinha turns a NULL
// Viagem_Id back into 0 with IFNULL, so the two must stay in step.
Variant idOuNulo(int id)
{
    return id != 0 ? Variant(id) : Variant::null();
}

} // namespace interno

using namespace interno;

// ---- One line

TLinhaAlp LerLinha(SqlConnection& Conexao, int Linha_Id, alpModelo::TLeitura Leitura)
{
    // A line that is not found is not an error here: the fresh struct comes back and the caller
    // tests Existe. VerificarPartidaLinha depends on this, as it may ask for a current line that
    // does not exist.
    TLinhaAlp l;
    if (Linha_Id <= 0)
        return l;
    // Only the line's own row is locked, not the rows its read joins.
    if (Leitura == alpModelo::Bloquear)
        KyOpenQuery(Conexao, QStringLiteral("SELECT Id FROM AlpPassagem WHERE Id = :Id FOR UPDATE"),
                    {{"Id", Linha_Id}});
    // What makes a reservation live: status N and a complete departure. It is shared by the Vivas
    // count and by CategoriaReserva so both speak of the same tickets. Normais asks for the status
    // alone: with three tickets of status N, one of them without Saida, Normais is 3 and Vivas is
    // 2.
    const QString vivas = QStringLiteral(R"(
        Bilhete.SitBilh = 'N' AND IFNULL(Bilhete.CodLin, '') <> '' AND Bilhete.Saida IS NOT NULL
        AND Bilhete.HorInic IS NOT NULL AND Bilhete.Viagem IS NOT NULL AND Bilhete.HorPart IS NOT NULL)");
    // Counts and flags are subqueries and not joins, because two check-ins joined to three
    // reservations would give six rows for one line. The sections and the boarding stops are left
    // joins, so a line without one of them is still read.
    const auto q = KyOpenQuery(Conexao,
                               QStringLiteral(R"(
        SELECT AlpPassagem.Id, AlpPassagem.ALP_Id, AlpPassagem.Quantidade, IFNULL(AlpPassagem.Viagem_Id, 0) AS Viagem_Id,
               IFNULL()") + alpModelo::SqlEmpresa()
                                   + QStringLiteral(R"(, '') AS Empresa,
               Origem.Codigo AS Origem_Codigo, Destino.Codigo AS Destino_Codigo,
               Embarque.Codigo AS Embarque_Codigo, Desembarque.Codigo AS Desembarque_Codigo,
               IFNULL(AlpPassagem.Tarifa, 0) AS Tarifa,
               )") + alpModelo::SqlExistePessoaCredito()
                                   + QStringLiteral(R"( IS NOT NULL AS Credito,
               )") + alpModelo::SqlTotalBus()
                                   + QStringLiteral(R"( IS NOT NULL AS TotalBus,
               (SELECT COUNT(*) FROM AlpPassagemCheckin WHERE AlpPassagemCheckin.AlpPassagem_Id = AlpPassagem.Id)
                   AS Checkins,
               EXISTS(SELECT 1 FROM AlpPassagemBPe WHERE AlpPassagemBPe.ALPPassagem_Id = AlpPassagem.Id) AS BPe,
               EXISTS(SELECT 1 FROM AlpPassagemBPe
                       WHERE AlpPassagemBPe.ALPPassagem_Id = AlpPassagem.Id AND AlpPassagemBPe.BPeEmitirAutorizacao = 1)
                   AS BPeEmitido,
               (SELECT COUNT(*) FROM AlpPassagemReserva WHERE AlpPassagemReserva.AlpPassagem_Id = AlpPassagem.Id)
                   AS Reservas,
               (SELECT COUNT(*)
                  FROM AlpPassagemReserva
                  JOIN RoDaz.MVDQA50 AS Bilhete ON Bilhete.Id = AlpPassagemReserva.MVDQA50_Id
                 WHERE AlpPassagemReserva.AlpPassagem_Id = AlpPassagem.Id AND )")
                                   + vivas + QStringLiteral(R"() AS Vivas,
               (SELECT COUNT(*)
                  FROM AlpPassagemReserva
                  JOIN RoDaz.MVDQA50 AS Bilhete ON Bilhete.Id = AlpPassagemReserva.MVDQA50_Id
                 WHERE AlpPassagemReserva.AlpPassagem_Id = AlpPassagem.Id AND Bilhete.SitBilh = 'N') AS Normais,
               (SELECT Bilhete.Categ
                  FROM AlpPassagemReserva
                  JOIN RoDaz.MVDQA50 AS Bilhete ON Bilhete.Id = AlpPassagemReserva.MVDQA50_Id
                 WHERE AlpPassagemReserva.AlpPassagem_Id = AlpPassagem.Id AND )")
                                   + vivas + QStringLiteral(R"(
                 ORDER BY AlpPassagemReserva.Id DESC
                 LIMIT 1) AS CategoriaReserva
          FROM AlpPassagem
          LEFT JOIN Seccionamento AS Origem ON Origem.Id = AlpPassagem.Seccionamento_Id_Origem
          LEFT JOIN Seccionamento AS Destino ON Destino.Id = AlpPassagem.Seccionamento_Id_Destino
          LEFT JOIN AlpPassagemRecurso ON AlpPassagemRecurso.AlpPassagem_Id = AlpPassagem.Id
          LEFT JOIN Seccionamento AS Embarque ON Embarque.Id = AlpPassagemRecurso.Seccionamento_Id_Embarque
          LEFT JOIN Seccionamento AS Desembarque ON Desembarque.Id = AlpPassagemRecurso.Seccionamento_Id_Desembarque
         WHERE AlpPassagem.Id = :Id)"),
                               {{"Id", Linha_Id}});
    if (q->IsEmpty())
        return l;
    const auto texto = [&](const char* c) { return q->FieldByName(QLatin1String(c)).AsString(); };
    const auto inteiro = [&](const char* c) { return q->FieldByName(QLatin1String(c)).AsInteger(); };
    l.Existe = true;
    l.Id = inteiro("Id");
    l.Alp_Id = inteiro("ALP_Id");
    l.Quantidade = inteiro("Quantidade");
    l.Viagem_Id = inteiro("Viagem_Id");
    l.Empresa = texto("Empresa");
    l.Origem_Codigo = texto("Origem_Codigo");
    l.Destino_Codigo = texto("Destino_Codigo");
    l.Embarque_Codigo = texto("Embarque_Codigo");
    l.Desembarque_Codigo = texto("Desembarque_Codigo");
    l.Tarifa = q->FieldByName(QStringLiteral("Tarifa")).AsCurrency();
    l.Credito = inteiro("Credito") != 0;
    l.TotalBus = inteiro("TotalBus") != 0;
    l.Checkins = inteiro("Checkins");
    l.BPe = inteiro("BPe") != 0;
    // BPe says that the line has a row in AlpPassagemBPe; BPeEmitido asks for one with
    // BPeEmitirAutorizacao = 1. The second is what blocks a delete or a cancel, so a row that is
    // merely there does not.
    l.BPeEmitido = inteiro("BPeEmitido") != 0;
    l.Reservas = inteiro("Reservas");
    // Three counts with different uses: Reservas takes in every link row, ReservasVivas is set
    // against the quantity in VerificarMaisReservas, and ReservasNormais blocks the delete of the
    // line.
    l.ReservasVivas = inteiro("Vivas");
    l.ReservasNormais = inteiro("Normais");
    // The category of the live reservation linked last, by the id of the link row. The subquery
    // gives NULL when the line has no live reservation.
    l.CategoriaReserva = texto("CategoriaReserva");
    return l;
}

// Name of the right to add a line. It depends on the voucher's kind, compared without regard to
// case, so the voucher must be read before the right can be checked, as GravarLinha does.
QString DireitoIncluirItinerario(const alpModelo::TAlp& Alp)
{
    return Alp.Tipo.compare(alpModelo::TipoTelevenda, Qt::CaseInsensitive) == 0
               ? QStringLiteral("actIncluirItinerarioTelevenda")
               : QStringLiteral("actIncluirItinerarioALP");
}

// The counterpart for removing a line, asked by ExcluirLinhaAlp. Adding and removing are separate
// rights, so a user may hold one without the other.
QString DireitoExcluirItinerario(const alpModelo::TAlp& Alp)
{
    return Alp.Tipo.compare(alpModelo::TipoTelevenda, Qt::CaseInsensitive) == 0
               ? QStringLiteral("actExcluirItinerarioTelevenda")
               : QStringLiteral("actExcluirItinerarioALP");
}

// ---- A new line

alpModelo::TAlp VerificarAlpAberta(SqlConnection& Conexao, int Alp_Id, alpModelo::TLeitura Leitura)
{
    // The checks run from missing to refunded to confirmed, so a voucher that is both refunded and
    // confirmed is reported as refunded. With Bloquear the row lock lasts until the caller's
    // transaction ends, so the caller should have one open, as CriarLinhaAberta does.
    if (Alp_Id <= 0)
        RaiseError(alpModelo::SNenhumRegistro);
    const alpModelo::TAlp alp = alpModelo::LerAlp(Conexao, Alp_Id, Leitura);
    if (!alp.Existe)
        RaiseError(alpModelo::SNenhumRegistro);
    if (alp.Devolvida)
        RaiseError(SDevolvido);
    if (alp.Confirmada)
        RaiseError(SConfirmado);
    return alp;
}

namespace interno {

// The schedule's sale checks of the departure on the server's date.
void verificarVenda(SqlConnection& Conexao, const TPartidaLinha& Partida)
{
    // DataHoraSaida is split because the check takes date and time apart. The reference date comes
    // from the database, so a wrong clock on the workstation does not change what may be sold.
    // Executar reports a refusal by returning false, and here it becomes an exception with its
    // message.
    TKyHorarioVerifica v;
    if (!v.Executar({.Connection = &Conexao,
                     .Linha = Partida.Linha_Codigo,
                     .Sentido = Partida.Sentido,
                     .Origem = Partida.Origem_Codigo,
                     .Destino = Partida.Destino_Codigo,
                     .Embarque = Partida.Embarque_Codigo,
                     .Desembarque = Partida.Desembarque_Codigo,
                     .DataSaida = Partida.DataHoraSaida.datePart(),
                     .HoraSaida = Partida.DataHoraSaida.timePart(),
                     .DataRef = KyScalar(Conexao, QStringLiteral("SELECT CURRENT_DATE")).toDateTime(),
                     .Categoria = Partida.Categoria_Codigo}))
        RaiseError(v.MsgErro());
}

} // namespace interno

void VerificarHorarioPartida(SqlConnection& Conexao, const TPartidaLinha& Partida)
{
    // The departure's own checks, with no voucher involved. VerificarPartidaLinha makes these same
    // two and adds the company and the repeated stretch, which need a voucher's lines.
    verificarVenda(Conexao, Partida);
    VerificarRecurso(Conexao, Partida.Linha_Codigo, Partida.Sentido, Partida.Origem_Codigo, Partida.Destino_Codigo);
}

void VerificarPartidaLinha(SqlConnection& Conexao, int Alp_Id, int LinhaAtual_Id, const TPartidaLinha& Partida)
{
    // The company is compared when the current line exists and has a trip. A line without a trip
    // ties the voucher to no company, so a departure of another one passes this step.
    const TLinhaAlp atual = LerLinha(Conexao, LinhaAtual_Id);
    if (atual.Existe && atual.Viagem_Id != 0 && atual.Empresa.compare(Partida.Empresa_Nome, Qt::CaseInsensitive) != 0)
        RaiseError(SMultiEmpresa + atual.Empresa);
    verificarVenda(Conexao, Partida);

    // Whatever its boarding stops, a stretch is one line of the voucher with its quantity.
    const int repetidos =
        KyScalar(Conexao, QStringLiteral(R"(
        SELECT COUNT(*)
          FROM AlpPassagem
          JOIN Seccionamento AS Origem ON Origem.Id = AlpPassagem.Seccionamento_Id_Origem
          JOIN Seccionamento AS Destino ON Destino.Id = AlpPassagem.Seccionamento_Id_Destino
         WHERE AlpPassagem.ALP_Id = :Alp_Id
           AND CONCAT(Origem.Codigo, Destino.Codigo) = CONCAT(:Origem, :Destino))"),
                 {{"Alp_Id", Alp_Id}, {"Origem", Partida.Origem_Codigo}, {"Destino", Partida.Destino_Codigo}})
            .toInt();
    // The count takes in the whole voucher, LinhaAtual_Id included, and looks at neither date nor
    // category, so the same stretch on another day is refused too. The way back is another
    // stretch: 0012 to 0034 and 0034 to 0012 can stand as two lines.
    if (repetidos > 0)
        RaiseError(SItinerarioExiste);

    VerificarRecurso(Conexao, Partida.Linha_Codigo, Partida.Sentido, Partida.Origem_Codigo, Partida.Destino_Codigo);
}

QStringList CategoriasPartida(const TPartidaLinha& Partida, const QString& CategoriaMapa)
{
    // Gives the categories to price for a departure, one at least. Blank entries are dropped and
    // spaces cut: "10, ,20" gives 10 and 20.
    QStringList lista;
    for (const QString& c : Partida.CategoriaZVD_Lista.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty())
            lista << c.trimmed();
    // A list of one offers no choice, so it is put aside and the map's category decides, or the
    // departure's own when the map gives none. With the list "10" and the map "20" the result is
    // 20.
    if (lista.size() >= 2)
        return lista;
    return {CategoriaMapa.trimmed().isEmpty() ? Partida.Categoria_Codigo : CategoriaMapa.trimmed()};
}

TTarifaDesconto TarifaLinhaAberta(const alpModelo::TAlp& Alp, const TPartidaLinha& Partida, const QString& Categoria)
{
    // An open line has no seat and no connecting stretch yet, hence the empty itinerary, the seat
    // 0 and the false flag in the call. The sale date is the voucher's DataOperacao, while Gravar
    // passes the ticket's own Venda for a reserved line.
    const TItinerarioTarifaDesconto trecho{Partida.Origem_Codigo, Partida.Destino_Codigo, Partida.Embarque_Codigo,
                                           Partida.Desembarque_Codigo};
    return DM->BuscarTarifaDesconto(trecho, TItinerarioTarifaDesconto{}, Partida.Linha_Codigo, Categoria,
                                    Partida.Sentido, QString(), 0, Alp.DataOperacao.datePart(), Partida.DataHoraSaida,
                                    Partida.DataHoraSaida, false, Alp.Idoso, Partida.Conexao_Id);
}

void PreencherCategorias(TKyClientDataSet& Tabela, const alpModelo::TAlp& Alp, const TPartidaLinha& Partida,
                         const QStringList& Categorias)
{
    // Columns marked coOculto are not for display: they carry the category code, the discounts and
    // the discount's id along with the row, so the code that reads the chosen row finds them
    // without a new search.
    Tabela.Criar({
        {"EPadrao", ftInteger, 0, nullptr, 0, coOculto},
        {"Categoria_Codigo", ftString, 2, nullptr, 0, coOculto},
        {"TipoVeiculo", ftString, 15, "Tipo de veículo", 15},
        {"Tarifa", ftCurrency, 0, "Tarifa", 10},
        {"Seguro", ftCurrency, 0, "Seguro", 10},
        {"Balsa", ftCurrency, 0, "Balsa", 10},
        {"Pedagio", ftCurrency, 0, "Pedágio", 10},
        {"TaxaEmbarque", ftCurrency, 0, "Tx. embarque", 10},
        {"SubTotal", ftCurrency, 0, "Sub-total", 10},
        {"DescontoRecurso", ftCurrency, 0, nullptr, 0, coOculto},
        {"DescontoEfetivo", ftCurrency, 0, nullptr, 0, coOculto},
        {"DescontoEfetivoID", ftInteger, 0, nullptr, 0, coOculto},
        {"Total", ftCurrency, 0, "Total", 10},
    });
    for (const char* m : {"Tarifa", "Seguro", "Balsa", "Pedagio", "TaxaEmbarque", "SubTotal", "DescontoRecurso",
                          "DescontoEfetivo", "Total"})
        Tabela.FieldByName(QLatin1String(m)).setDisplayFormat(QLatin1String(SMoeda));
    for (const QString& categoria : Categorias) {
        // One fare search per category, so the cost of opening this list grows with the number of
        // categories.
        const TTarifaDesconto t = TarifaLinhaAberta(Alp, Partida, categoria);
        // The sum has no discounts and no add-ons. With fare 100.00, insurance 2.00, toll 3.00,
        // ferry 0.00 and boarding tax 5.00 it is 110.00.
        const Currency subTotal = t.TarifaReal + t.Seguro + t.Pedagio + t.Balsa + t.TaxaEmbarque;
        Tabela.Append();
        const auto valor = [&](const char* campo, Currency v) {
            Tabela.FieldByName(QLatin1String(campo)).setAsCurrency(v);
        };
        Tabela.FieldByName(QStringLiteral("EPadrao")).setAsInteger(1);
        Tabela.FieldByName(QStringLiteral("Categoria_Codigo")).setAsString(categoria);
        Tabela.FieldByName(QStringLiteral("TipoVeiculo"))
            .setAsString(categoria + QLatin1Char(' ') + DM->TipoVeiculo_DescricaoReduzida(categoria));
        valor("Tarifa", t.TarifaReal);
        valor("Seguro", t.Seguro);
        valor("Pedagio", t.Pedagio);
        valor("Balsa", t.Balsa);
        valor("TaxaEmbarque", t.TaxaEmbarque);
        valor("SubTotal", subTotal);
        valor("DescontoRecurso", t.DescontoRecurso);
        valor("DescontoEfetivo", t.DescontoEfetivo);
        Tabela.FieldByName(QStringLiteral("DescontoEfetivoID")).setAsInteger(t.Desconto_Id);
        // Total receives the same figure as SubTotal. The two discounts stand apart in their
        // hidden columns and are not taken off here.
        valor("Total", subTotal);
        Tabela.Post();
    }
    // Appending leaves the cursor on the last row; this puts it back on the first category, the
    // one the list starts with.
    Tabela.First();
}

namespace interno {

// Copies the add-ons of the fare search into the new line. The id list and the value list are
// matched by position, and an entry with id 0 is skipped. When the add-on total is zero or less
// the lists are not looked at.
void adicionais(TLinhaNova& n, const TTarifaDesconto& t)
{
    if (t.Adicional <= Currency())
        return;
    for (std::size_t i = 0; i < t.AdicionalListaId.size(); ++i)
        if (t.AdicionalListaId[i] != 0)
            // The search hands the add-ons over as doubles of four-decimal amounts: read back exactly.
            n.Adicionais.push_back({t.AdicionalListaId[i], Currency::fromDouble(t.AdicionalListaValor[i])});
}

// Adds the effective discount when it is above zero. The search may leave its kind empty; the row
// is then named "Efetivo", so that Tipo is filled in the stored discount.
void efetivo(TLinhaNova& n, const TTarifaDesconto& t)
{
    if (t.DescontoEfetivo > Currency())
        n.Descontos.push_back(
            {t.TipoDesconto.isEmpty() ? QStringLiteral("Efetivo") : t.TipoDesconto, t.TipoTarifa, t.DescontoEfetivo});
}

// Kind and fare type of the resource discount, shared by both pricings. They are stored as they
// stand in AlpPassagemDesconto, so another spelling would no longer match the rows already saved.
const QString SRecurso = QStringLiteral("Recurso");
const QString SCheia = QStringLiteral("Cheia");

} // namespace interno

TLinhaNova PrecificarLinhaAberta(const TTarifaDesconto& Tarifa, bool Idoso)
{
    // The fare is kept whole and the discounts go into rows of their own. With TarifaReal 100.00,
    // DescontoRecurso 10.00 and DescontoEfetivo 5.00 the line has Tarifa 100.00 and two discount
    // rows, 10.00 and 5.00. For an elderly passenger the fare is the same and neither row is made;
    // add-ons are kept in both cases.
    TLinhaNova n;
    n.Tarifa = Tarifa.TarifaReal;
    n.Seguro = Tarifa.Seguro;
    n.TaxaEmbarque = Tarifa.TaxaEmbarque;
    if (Tarifa.DescontoRecurso > Currency() && !Idoso)
        n.Descontos.push_back({SRecurso, SCheia, Tarifa.DescontoRecurso});
    adicionais(n, Tarifa);
    if (!Idoso)
        efetivo(n, Tarifa);
    return n;
}

TLinhaNova PrecificarLinhaReservada(const TTarifaDesconto& Tarifa, bool Idoso)
{
    // Differs from the open line for the elderly passenger: the fare is worked out by
    // TarifaIdosoParcial from Tarifa, not from TarifaReal, and the resource discount still
    // applies. The effective discount is left out in both pricings.
    TLinhaNova n;
    n.Tarifa = Idoso ? TarifaIdosoParcial(Tarifa.Tarifa) : Tarifa.TarifaReal;
    n.Seguro = Tarifa.Seguro;
    n.TaxaEmbarque = Tarifa.TaxaEmbarque;
    adicionais(n, Tarifa);
    if (Tarifa.DescontoRecurso > Currency())
        n.Descontos.push_back({SRecurso, SCheia, Tarifa.DescontoRecurso});
    if (!Idoso)
        efetivo(n, Tarifa);
    return n;
}

int GravarLinha(SqlConnection& Conexao, const TLinhaNova& Linha)
{
    // The right is checked before the transaction opens, so a refusal holds no locks. It ends with
    // EAbort and no text of its own, unlike the checks that raise a message.
    if (!DM->ActionList.Permitido(DireitoIncluirItinerario(alpModelo::LerAlp(Conexao, Linha.Alp_Id))))
        throw EAbort();
    // CriarLinhaAberta and Gravar already have a transaction open when they get here, so this one
    // runs inside theirs. It is still needed for a direct call: the line, its stops, discounts,
    // add-ons and reservation link must be stored together or not at all.
    SqlTransaction tx(Conexao);
    alpModelo::VerificarAlteracao(Conexao, Linha.Alp_Id);

    TKyZDataSet ds;
    linhaDataSet(ds, Conexao);
    ds.Append();
    ds.ForceValue(QStringLiteral("ALP_Id"), Linha.Alp_Id);
    ds.ForceValue(QStringLiteral("Quantidade"), Linha.Quantidade);
    ds.ForceValue(QStringLiteral("Origem_Id"), idOuNulo(Linha.Origem_Id));
    ds.ForceValue(QStringLiteral("Destino_Id"), idOuNulo(Linha.Destino_Id));
    ds.ForceValue(QStringLiteral("Viagem_Id"), idOuNulo(Linha.Viagem_Id));
    ds.ForceValue(QStringLiteral("Tarifa"), Linha.Tarifa);
    ds.ForceValue(QStringLiteral("Seguro"), Linha.Seguro);
    ds.ForceValue(QStringLiteral("TaxaEmbarque"), Linha.TaxaEmbarque);
    ds.Post();
    // The key exists once Post has written the row. The child inserts below need it, so the line
    // has to come first.
    const int id = ds.FieldByName(QStringLiteral("Id")).AsInteger();

    // The row of boarding stops is written even when both are unknown, with NULL in each. The type
    // is given beside the value because a null Variant does not tell one.
    KyExecSQL(Conexao, QStringLiteral(R"(
        INSERT INTO AlpPassagemRecurso (AlpPassagem_Id, Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque)
        VALUES (:Linha_Id, :Embarque_Id, :Desembarque_Id))"),
              {{"Linha_Id", id},
               {"Embarque_Id", idOuNulo(Linha.Embarque_Id), ftInteger},
               {"Desembarque_Id", idOuNulo(Linha.Desembarque_Id), ftInteger}});
    // Every discount in one statement, every add-on in another.
    KyMultiInsert descontos(
        Conexao, QStringLiteral("INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Tipo, TipoTarifa, Valor)"));
    // The values follow the column list of the INSERT above by position, so a change in one needs
    // the same change in the other. The add-ons below work the same way.
    for (const TDescontoLinha& d : Linha.Descontos)
        descontos.Add({id, d.Tipo, d.TipoTarifa, d.Valor});
    // Add collects the rows and Send writes them. Without this call the line would be saved
    // without its discounts and nothing would report it.
    descontos.Send();
    KyMultiInsert adicionais(
        Conexao, QStringLiteral("INSERT INTO AlpPassagemAdicional (ALPPassagem_Id, TipoAdicionalTarifa_Id, Valor)"));
    for (const TAdicionalLinha& a : Linha.Adicionais)
        adicionais.Add({id, a.TipoAdicionalTarifa_Id, a.Valor});
    adicionais.Send();
    // An open line has Reserva_Id 0 and gets no link row, so LerLinha counts no reservations for
    // it.
    if (Linha.Reserva_Id != 0)
        KyExecSQL(Conexao,
                  QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (:Linha_Id, "
                                 ":Reserva_Id)"),
                  {{"Linha_Id", id}, {"Reserva_Id", Linha.Reserva_Id}});
    tx.commit();
    // For a caller with an outer transaction the id is final once that one commits; if it rolls
    // back, no line has this id. Gravar tests for exactly this before it reuses its list.
    return id;
}

int CriarLinhaAberta(SqlConnection& Conexao, int Alp_Id, int Quantidade, const TPartidaLinha& Partida,
                     const QString& Categoria)
{
    // The range is checked before the database is touched: 1 and 50 pass, 0 and 51 are refused. A
    // departure with a connection is refused next, since an open line has no place for the second
    // stretch.
    if (Quantidade < 1 || Quantidade > 50)
        RaiseErrorFmt(QStringLiteral("Quantidade de passagem inválida: %d. Informe de 1 a 50."), {Quantidade});
    if (Partida.Conexao_Id != 0)
        RaiseError(SConexaoAberta);
    SqlTransaction tx(Conexao);
    // The voucher is locked before the fare is looked up, so its state, its DataOperacao and its
    // elderly flag cannot change between the pricing and the insert.
    const alpModelo::TAlp alp = VerificarAlpAberta(Conexao, Alp_Id, alpModelo::Bloquear);
    const TSecoes s = secoes(Conexao, Partida.Origem_Codigo, Partida.Destino_Codigo, Partida.Embarque_Codigo,
                             Partida.Desembarque_Codigo);
    // The fare is searched again here and not taken from the list the user saw, so the stored
    // amounts are those valid at the moment of saving. The pricing leaves the ids and the quantity
    // unset; the lines below fill them.
    TLinhaNova n = PrecificarLinhaAberta(TarifaLinhaAberta(alp, Partida, Categoria), alp.Idoso);
    n.Alp_Id = Alp_Id;
    n.Quantidade = Quantidade;
    n.Origem_Id = s.Origem;
    n.Destino_Id = s.Destino;
    n.Embarque_Id = s.Embarque;
    n.Desembarque_Id = s.Desembarque;
    n.Viagem_Id = Partida.Viagem_Id;
    const int id = GravarLinha(Conexao, n);
    tx.commit();
    return id;
}

// ---- Reserved lines

void VerificarMaisReservas(const TLinhaAlp& Linha)
{
    // Decides whether one more seat may be reserved. With quantity 3 and two live reservations
    // there is room for one; at three it is refused. A linked ticket that is no longer live does
    // not take up a place.
    if (!Linha.Existe)
        RaiseError(SDefinirItinerario);
    if (Linha.ReservasVivas >= Linha.Quantidade)
        RaiseError(STodasReservas);
}

// One object serves one save, which may call Gravar once per reservation. LinhaSubstituida_Id is
// the line those reservations replace, or 0 when they are simply added.
TReservaLinhasAlp::TReservaLinhasAlp(int Alp_Id, int LinhaSubstituida_Id)
    : FAlp_Id(Alp_Id), FLinhaSubstituida_Id(LinhaSubstituida_Id)
{
}

void TReservaLinhasAlp::Gravar(int Reserva_Id, int ConexaoViagem_Id, const QString& ConexaoEmbarque,
                               const QString& ConexaoDesembarque)
{
    // Stores one reservation as a line of its own. It works on the main connection and not on one
    // handed in, and its transaction covers the new line and the removal of the replaced one, so
    // the voucher is not left with both or with neither.
    SqlConnection& c = DM->Connection;
    SqlTransaction tx(c);
    // A save that failed before took its lines with it: this one starts afresh.
    if (!FLinhas.isEmpty()
        && KyScalar(c, QStringLiteral("SELECT COUNT(*) FROM AlpPassagem WHERE Id = :Id"), {{"Id", FLinhas.last()}})
                   .toInt()
               == 0) {
        // The copied check-in and BPe rows were undone by the same rollback. Keeping their ids
        // would make substituir move rows that no longer exist, and the replaced line, which is
        // back, has to be copied again anyway.
        FLinhas.clear();
        FCheckin_Id = 0;
        FBPe_Id = 0;
    }
    const alpModelo::TAlp alp = alpModelo::LerAlp(c, FAlp_Id);
    if (!alp.Existe)
        RaiseError(alpModelo::SNenhumRegistro);

    // The ticket does not hold the trip's id, so it is found by line code, departure date,
    // starting time and direction. If several trips match, the one with the lowest id is taken; if
    // none does, the column is NULL.
    const auto q = KyOpenQuery(c, QStringLiteral(R"(
        SELECT Bilhete.CodOrig, Bilhete.CodDes, Bilhete.CodEmb, Bilhete.Desemb, Bilhete.Sentido, Bilhete.Saida,
               Bilhete.HorInic, Bilhete.Viagem, Bilhete.Venda, Bilhete.Poltrona, Bilhete.CodLin, Bilhete.Categ,
               (SELECT Viagem.Id
                  FROM Viagem
                  JOIN Horario ON Horario.Id = Viagem.Horario_Id
                  JOIN Linha ON Linha.Id = Horario.Linha_Id
                 WHERE Linha.Codigo = Bilhete.CodLin
                   AND Viagem.DataSaida = Bilhete.Saida
                   AND Viagem.HoraSaida = Bilhete.HorInic
                   AND Horario.Sentido = IF(Bilhete.Sentido = '1', 'Ida', 'Volta')
                 ORDER BY Viagem.Id
                 LIMIT 1) AS Viagem_Id
          FROM RoDaz.MVDQA50 AS Bilhete
         WHERE Bilhete.Id = :Id)"),
                               {{"Id", Reserva_Id}});
    if (q->IsEmpty())
        RaiseError(alpModelo::SNenhumRegistro);
    // Spaces around the ticket's texts are cut, because the codes are then looked up in
    // Seccionamento and the direction is compared with "1".
    const auto texto = [&](const char* campo) { return q->FieldByName(QLatin1String(campo)).AsString().trimmed(); };
    const auto data = [&](const char* campo) { return q->FieldByName(QLatin1String(campo)).AsDateTime(); };
    const QString origem = texto("CodOrig");
    const QString destino = texto("CodDes");
    const QString embarque = texto("CodEmb");
    const QString desembarque = texto("Desemb");
    const TSecoes s = secoes(c, origem, destino, embarque, desembarque);
    // "1" is Ida and anything else is Volta, the same rule as the IF in the query above. If the
    // two differed, the line would be priced in one direction and tied to a trip of the other.
    const QString sentido = texto("Sentido") == QLatin1String("1") ? QStringLiteral("Ida") : QStringLiteral("Volta");
    // The boarding stop of the connection alone decides whether there is one. Its two stops then
    // serve as origin and destination too, since the second stretch has no others.
    const bool conexao = !ConexaoEmbarque.trimmed().isEmpty();
    const TItinerarioTarifaDesconto itinerarioConexao =
        conexao ? TItinerarioTarifaDesconto{ConexaoEmbarque.trimmed(), ConexaoDesembarque.trimmed(),
                                            ConexaoEmbarque.trimmed(), ConexaoDesembarque.trimmed()}
                : TItinerarioTarifaDesconto{};
    // A TDateTime counts days, with the time as a fraction, so date and time can be added: day
    // 45000 and 0.5 give 45000.5, noon of that day. Taking datePart and timePart first keeps a
    // stray time in Saida or a stray date in HorInic out of the sum.
    const TDateTime saida(data("Saida").datePart().value() + data("HorInic").timePart().value());
    // The fare is searched with the ticket's own category, seat, sale date and travel date, so a
    // reservation made earlier is priced by its own data and not by today's.
    const TTarifaDesconto t = DM->BuscarTarifaDesconto(
        {origem, destino, embarque, desembarque}, itinerarioConexao, texto("CodLin"), texto("Categ"), sentido,
        QString(), texto("Poltrona").toInt(), data("Venda").datePart(), data("Viagem").datePart(), saida, conexao,
        alp.Idoso, ConexaoViagem_Id);

    TLinhaNova n = PrecificarLinhaReservada(t, alp.Idoso);
    n.Alp_Id = FAlp_Id;
    // One ticket is one seat, so a reserved line has quantity 1. Three reservations give three
    // lines, even where they replace one line of quantity 3.
    n.Quantidade = 1;
    n.Origem_Id = s.Origem;
    n.Destino_Id = s.Destino;
    n.Embarque_Id = s.Embarque;
    n.Desembarque_Id = s.Desembarque;
    n.Viagem_Id = q->FieldByName(QStringLiteral("Viagem_Id")).AsInteger();
    n.Reserva_Id = Reserva_Id;
    const int nova = GravarLinha(c, n);
    // The new line must exist before this call, because the check-in and BPe rows are attached to
    // its id before the old line is deleted.
    substituir(c, nova);
    FLinhas << nova;
    tx.commit();
}

void TReservaLinhasAlp::substituir(SqlConnection& c, int Nova)
{
    if (FLinhaSubstituida_Id == 0)
        return;
    const SqlBinds binds = {{"Nova", Nova}, {"Antiga", FLinhaSubstituida_Id}};
    // Tests that the replaced line is still there and belongs to this voucher, and locks it so
    // that it does not change while its rows are copied.
    const bool presente = !KyOpenQuery(c,
                                       QStringLiteral("SELECT Id FROM AlpPassagem WHERE Id = :Antiga AND ALP_Id = "
                                                      ":Alp_Id FOR UPDATE"),
                                       {{"Antiga", FLinhaSubstituida_Id}, {"Alp_Id", FAlp_Id}})
                               ->IsEmpty();
    if (!presente) {
        // Gone with the first reservation of this save: what it carried moves to the newest line.
        if (FCheckin_Id != 0)
            KyExecSQL(c, QStringLiteral("UPDATE AlpPassagemCheckin SET AlpPassagem_Id = :Nova WHERE Id = :Id"),
                      {{"Nova", Nova}, {"Id", FCheckin_Id}});
        if (FBPe_Id != 0)
            KyExecSQL(c, QStringLiteral("UPDATE AlpPassagemBPe SET ALPPassagem_Id = :Nova WHERE Id = :Id"),
                      {{"Nova", Nova}, {"Id", FBPe_Id}});
        return;
    }
    // Cleared before the copies, so that a line without a check-in or BPe does not leave the id of
    // an earlier attempt behind.
    FCheckin_Id = 0;
    FBPe_Id = 0;
    // Copies the newest check-in, provided its Status is 0. If there is none, the INSERT adds no
    // row, the count is 0 and FCheckin_Id stays 0. The new id must be read at once, before another
    // insert on this connection replaces it.
    if (KyExecSQL(c, QStringLiteral(R"(
            INSERT INTO AlpPassagemCheckin (AlpPassagem_Id, DataHoraCheckIn, Status)
            SELECT :Nova, DataHoraCheckIn, Status
              FROM AlpPassagemCheckin
             WHERE AlpPassagem_Id = :Antiga AND Status = 0
             ORDER BY Id DESC
             LIMIT 1)"),
                  binds)
        > 0)
        FCheckin_Id = int(c.LastInsertId());
    // The newest BPe row is copied with its authorisation flag as it was, so the new line is
    // blocked from a delete or cancel just as the old one was.
    if (KyExecSQL(c, QStringLiteral(R"(
            INSERT INTO AlpPassagemBPe (ALPPassagem_Id, BPeEmitirAutorizacao)
            SELECT :Nova, BPeEmitirAutorizacao
              FROM AlpPassagemBPe
             WHERE ALPPassagem_Id = :Antiga
             ORDER BY Id DESC
             LIMIT 1)"),
                  binds)
        > 0)
        FBPe_Id = int(c.LastInsertId());
    // Comes after both copies because it deletes the very rows they read from. It passes no
    // refusals on its own: those of ExcluirLinhaAlp are not asked here, since the line is being
    // replaced and not dropped.
    excluirLinha(c, FAlp_Id, FLinhaSubstituida_Id);
}

// ---- The limit discount

TLimiteLinha VerificarDescontoLimite(SqlConnection& Conexao, const TConsultaLimite& Consulta)
{
    // The caller's line, direction and departure are a starting point. When the trip is known and
    // found, its stored data take their place; when it is not found, the caller's values stand.
    QString linha = Consulta.Linha_Codigo;
    QString sentido = Consulta.Sentido;
    TDateTime saida = Consulta.DataHoraSaida;
    if (Consulta.Viagem_Id != 0) {
        const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
            SELECT Linha.Codigo, Horario.Sentido, TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida) AS Saida
              FROM Viagem
              JOIN Horario ON Horario.Id = Viagem.Horario_Id
              JOIN Linha ON Linha.Id = Horario.Linha_Id
             WHERE Viagem.Id = :Id)"),
                                   {{"Id", Consulta.Viagem_Id}});
        if (!q->IsEmpty()) {
            linha = q->FieldByName(QStringLiteral("Codigo")).AsString();
            sentido = q->FieldByName(QStringLiteral("Sentido")).AsString();
            saida = q->FieldByName(QStringLiteral("Saida")).AsDateTime();
        }
    }
    const alpModelo::TAlp alp = alpModelo::LerAlp(Conexao, Consulta.Alp_Id);
    const TKySession& sessao = GetSession();
    TKyDescontoBusca b;
    b.Connection = &Conexao;
    // The search is narrowed to the limit rule; other kinds of discount are not looked for and
    // cannot answer in its place.
    b.Tipos = TKyDescontoTipos{dtLimite};
    // Some sales are dated by the travel day. That applies when a travel date was given and
    // VendaPorDataViagemVigencia agrees; otherwise the voucher's DataOperacao counts. The zero
    // test comes first so that an absent date is not asked about.
    b.DataVenda = !Consulta.DataHoraViagem.isZero() && DM->VendaPorDataViagemVigencia(Consulta.DataHoraViagem)
                      ? Consulta.DataHoraViagem.datePart()
                      : alp.DataOperacao.datePart();
    b.Linha_Codigo = linha;
    b.DataSaida = saida.datePart();
    b.HoraSaida = saida.timePart();
    b.Horario_Sentido = sentido;
    b.Origem_Codigo = Consulta.Origem_Codigo;
    b.Destino_Codigo = Consulta.Destino_Codigo;
    b.Embarque_Codigo = Consulta.Embarque_Codigo;
    b.Desembarque_Codigo = Consulta.Desembarque_Codigo;
    // Agency and employee are those of the session, so the limit is that of the person at the
    // screen, who may not be the one who issued the voucher.
    b.Agencia_Codigo = sessao.GetAsString("Seccionamento_Codigo");
    b.Funcionario_Id = sessao.GetAsInteger("Funcionario_Id");
    b.Tarifa = Consulta.Tarifa;
    b.TipoVeiculo_Id = Consulta.Categoria_Codigo.isEmpty() ? 0 : DM->TipoVeiculo_Id(Consulta.Categoria_Codigo);
    b.Buscar();

    TLimiteLinha r;
    const TKyDescontoRegra& regra = b.Limite();
    // Refusals come back in Recusa and are not raised, so the screen can show the text and let the
    // user type another amount. Valor is filled in for an accepted request and at no other exit.
    if (regra.Id == 0) {
        r.Recusa = SSemRegraLimite;
        return r;
    }
    r.TipoTarifa = regra.TipoTarifa;
    const Currency pedido = Consulta.Valor.rounded(2);
    // The request is rounded to cents first, then set against the rule's percentage of the fare.
    // With a fare of 80.00 and 10 percent the limit is 8.00: a request of 8.00 passes, 8.01 is
    // refused.
    if (agenciaAlp::PercentualEmCentavos(Consulta.Tarifa, regra.Percentagem) < pedido) {
        r.Recusa = SLimiteExcedido;
        return r;
    }
    r.Valor = pedido;
    return r;
}

void GravarDescontoLimite(SqlConnection& Conexao, int Linha_Id, Currency Valor, const QString& TipoTarifa)
{
    // An amount above zero adds or replaces the line's limit discount; zero or less removes it.
    // Replacing relies on a unique key of the table that tells one Tipo of a line from another.
    // The limit itself is tested by VerificarDescontoLimite, not here.
    if (Valor > Currency())
        KyExecSQL(Conexao, QStringLiteral(R"(
            INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Tipo, TipoTarifa, Valor)
            VALUES (:Linha_Id, 'Limite', :TipoTarifa, :Valor)
            ON DUPLICATE KEY UPDATE TipoTarifa = VALUES(TipoTarifa), Valor = VALUES(Valor))"),
                  {{"Linha_Id", Linha_Id}, {"TipoTarifa", TipoTarifa}, {"Valor", Valor}});
    else
        KyExecSQL(Conexao,
                  QStringLiteral("DELETE FROM AlpPassagemDesconto WHERE AlpPassagem_Id = :Linha_Id AND Tipo = "
                                 "'Limite'"),
                  {{"Linha_Id", Linha_Id}});
}

void GravarRecursoLinha(SqlConnection& Conexao, int Linha_Id, int Embarque_Id, int Desembarque_Id)
{
    // GravarLinha already made this row, so the usual case is the update. Both stops are
    // overwritten together: passing 0 for one sets it to NULL and does not keep the old stop. This
    // too relies on a unique key, one row per line.
    KyExecSQL(Conexao, QStringLiteral(R"(
        INSERT INTO AlpPassagemRecurso (AlpPassagem_Id, Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque)
        VALUES (:Linha_Id, :Embarque_Id, :Desembarque_Id)
        ON DUPLICATE KEY UPDATE Seccionamento_Id_Embarque = VALUES(Seccionamento_Id_Embarque),
                                Seccionamento_Id_Desembarque = VALUES(Seccionamento_Id_Desembarque))"),
              {{"Linha_Id", Linha_Id},
               {"Embarque_Id", idOuNulo(Embarque_Id), ftInteger},
               {"Desembarque_Id", idOuNulo(Desembarque_Id), ftInteger}});
}

// ---- Deleting a line

namespace interno {

// The refusals of a line that must stay, in the order the user meets them.
void recusarExclusao(const TLinhaAlp& l)
{
    // ExcluirLinhaAlp and VerificarExclusaoLinha share these tests, so the question on screen and
    // the delete refuse for the same reasons. The last one counts ReservasNormais and not
    // ReservasVivas: a ticket of status N without a complete departure blocks the delete as well.
    if (l.Credito)
        RaiseError(SCreditoAlterar);
    if (l.Checkins > 0)
        RaiseError(SCheckin);
    // A reservation still holding its seat would stay held for a line that is gone.
    if (l.ReservasNormais > 0)
        RaiseError(SCancelarReservaAntes);
}

} // namespace interno

bool VerificarExclusaoLinha(SqlConnection& Conexao, int Linha_Id)
{
    // An early look, without locks or changes, before the user is asked to confirm. The answer can
    // be out of date by the time of the delete, so ExcluirLinhaAlp tests again under lock.
    const TLinhaAlp l = LerLinha(Conexao, Linha_Id);
    if (!l.Existe)
        RaiseError(alpModelo::SNenhumRegistro);
    // recusarExclusao tests the credit too, but it runs after the voucher's check. Asking here
    // first lets the credit message win over one about the voucher.
    if (l.Credito)
        RaiseError(SCreditoAlterar);
    alpModelo::VerificarAlteracao(Conexao, l.Alp_Id);
    recusarExclusao(l);
    // True when link rows remain. Tickets of status N were refused just above, so what is left are
    // links to tickets of another status, which go with the line.
    return l.Reservas > 0;
}

void ExcluirLinhaAlp(SqlConnection& Conexao, int Linha_Id)
{
    SqlTransaction tx(Conexao);
    // The voucher's id is read without a lock because the voucher has to be locked before the
    // line. CriarLinhaAberta also takes the voucher first; the opposite order in one place could
    // leave two users waiting for each other.
    const int alpId =
        KyScalar(Conexao, QStringLiteral("SELECT ALP_Id FROM AlpPassagem WHERE Id = :Id"), {{"Id", Linha_Id}}).toInt();
    const alpModelo::TAlp alp = alpModelo::LerAlp(Conexao, alpId, alpModelo::Bloquear);
    const TLinhaAlp l = LerLinha(Conexao, Linha_Id, alpModelo::Bloquear);
    // The line is read again after the first query, so one deleted meanwhile by another user ends
    // here with the ordinary message.
    if (!alp.Existe || !l.Existe)
        RaiseError(alpModelo::SNenhumRegistro);
    alpModelo::VerificarRequisitada(alp);
    // The right depends on the voucher's kind, so it can be asked only once the voucher is read.
    // Leaving by EAbort means the commit is not reached and nothing is deleted.
    if (!DM->ActionList.Permitido(DireitoExcluirItinerario(alp)))
        throw EAbort();
    alpModelo::VerificarAlteracao(alp);
    // This test and the one on BPeEmitido are made here and not in VerificarExclusaoLinha, so a
    // line that passed the first look can still be refused at this point.
    if (l.TotalBus)
        RaiseError(STotalBus);
    recusarExclusao(l);
    if (l.BPeEmitido)
        RaiseError(SBPeEmitido);
    // Takes the line with its child rows and audits both, within the transaction that holds the
    // locks. If one delete fails, the commit below is not reached.
    excluirLinha(Conexao, alp.Id, Linha_Id);
    tx.commit();
}

// ---- A reservation's cancel

bool ReservaComDesconto(SqlConnection& Conexao, int Reserva_Id)
{
    // Tells whether the ticket has a discount item. The two tables share no id, so they are joined
    // by company, model, series and number. The company is Codigo when filled and Empresa
    // otherwise, and spaces are cut from the ticket's model and series. EXISTS gives 0 or 1, so an
    // unknown ticket answers false.
    return KyScalar(Conexao, QStringLiteral(R"(
        SELECT EXISTS(
            SELECT 1
              FROM RoDaz.MVDQA50 AS Bilhete
              JOIN RoDaz.DescontoItem
                ON DescontoItem.Empresa = IF(IFNULL(Bilhete.Codigo, '') = '', Bilhete.Empresa, Bilhete.Codigo)
               AND DescontoItem.Modelo = TRIM(Bilhete.Modelo)
               AND DescontoItem.Serie = TRIM(Bilhete.Serie)
               AND DescontoItem.Bilhete = Bilhete.Bilhete
             WHERE Bilhete.Id = :Id))"),
                    {{"Id", Reserva_Id}})
               .toInt()
           != 0;
}

void VerificarCancelamentoReserva(SqlConnection& Conexao, int Linha_Id)
{
    // Asked before a reservation is cancelled: once the BPe is authorised, the cancel is refused.
    // ConcluirCancelamentoReserva does the clearing afterwards and does not repeat this test.
    if (LerLinha(Conexao, Linha_Id).BPeEmitido)
        RaiseError(SBPeEmitido);
}

void ConcluirCancelamentoReserva(SqlConnection& Conexao, int Linha_Id)
{
    // Clears what a cancelled reservation leaves on its line. A line that is gone has nothing to
    // clear, so that case returns quietly and is no error.
    SqlTransaction tx(Conexao);
    const TLinhaAlp l = LerLinha(Conexao, Linha_Id, alpModelo::Bloquear);
    if (!l.Existe)
        return;
    // The BPe and check-in rows go, each delete with its audit, and the link in AlpPassagemReserva
    // stays. The line itself remains and, without check-ins, is no longer held back by that
    // refusal when the user deletes it.
    excluir(Conexao, l.Alp_Id, "AlpPassagemBPe", "ALPPassagem_Id", Linha_Id);
    excluir(Conexao, l.Alp_Id, "AlpPassagemCheckin", "AlpPassagem_Id", Linha_Id);
    tx.commit();
}

// ---- Credit details

void PreencherCreditos(SqlConnection& Conexao, int Linha_Id, TKyClientDataSet& Tabela)
{
    Tabela.Criar({
        {"Tipo", ftString, 20, "Tipo", 20},
        {"Valor", ftCurrency, 0, "Valor do crédito", 15},
        {"DataHoraRegistro", ftDateTime, 0, "Data e hora de emissão", 20},
        {"Mensagem", ftString, 500, "Mensagem", 50},
        {"DataValidade", ftDate, 0, "Data de validade", 14},
        {"Utilizado", ftString, 3, "Crédito utilizado", 3},
    });
    Tabela.FieldByName(QStringLiteral("Valor")).setDisplayFormat(QLatin1String(SMoeda));
    // Lists the credits made from this line, the latest first, with the id settling equal moments.
    // A credit counts as used when a payment in AlpPagamento points at it; the answer is worked
    // out on each read and not stored with the credit.
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT PessoaCredito.TipoOperacao, PessoaCredito.Valor, PessoaCredito.DataHoraRegistro, PessoaCredito.Mensagem,
               PessoaCredito.DataValidade,
               IF(EXISTS(SELECT 1 FROM AlpPagamento WHERE AlpPagamento.PessoaCredito_Id = PessoaCredito.Id), 'SIM',
                  'NÃO') AS Utilizado
          FROM PessoaCredito
         WHERE PessoaCredito.AlpPassagem_Id = :Linha_Id
         ORDER BY PessoaCredito.DataHoraRegistro DESC, PessoaCredito.Id DESC)"),
                               {{"Linha_Id", Linha_Id}});
    for (q->First(); !q->Eof(); q->Next()) {
        Tabela.Append();
        Tabela.FieldByName(QStringLiteral("Tipo"))
            .setAsString(q->FieldByName(QStringLiteral("TipoOperacao")).AsString());
        Tabela.FieldByName(QStringLiteral("Valor")).setAsCurrency(q->FieldByName(QStringLiteral("Valor")).AsCurrency());
        // A missing date is left unset in the table. Copying it as a value would show the zero day
        // of TDateTime in place of an empty cell.
        for (const char* campo : {"DataHoraRegistro", "DataValidade"}) {
            const Field& f = q->FieldByName(QLatin1String(campo));
            if (!f.IsNull())
                Tabela.FieldByName(QLatin1String(campo)).setAsDateTime(f.AsDateTime());
        }
        Tabela.FieldByName(QStringLiteral("Mensagem"))
            .setAsString(q->FieldByName(QStringLiteral("Mensagem")).AsString());
        Tabela.FieldByName(QStringLiteral("Utilizado"))
            .setAsString(q->FieldByName(QStringLiteral("Utilizado")).AsString());
        Tabela.Post();
    }
    // Puts the cursor on the newest credit, since appending left it on the oldest.
    Tabela.First();
}

} // namespace linhasAlp
