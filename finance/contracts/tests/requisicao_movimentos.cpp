// The requisitions query and the moves of requisitioned tickets against the test server: the
// query's filters, values and totals with the check flag turned over; the passengers' quantities at
// their limits; the generation list's filters, and rows kept with a shorter key padded by the next
// start's schema; the processing of legacy tickets that never reached
// the requisitioned-ticket table (a model kept right-aligned); the transfer's refusals, its moves and
// the situations they leave; and a failure half-way that leaves nothing done.

#include "ConsultaRequisicao.h"
#include "GeracaoRequisicao.h"
#include "PassageirosRequisitados.h"
#include "Requisicoes.h"
#include "TransferenciaRequisicao.h"

#include "requisicao_apoio.h"

#include <QProcess>

namespace financeiro {
namespace {

// Adds to the shared fixture a way to compare one column of a result as a single text, which
// checks the rows, their order and their number at once.
class Movimentos : public RequisicaoTeste {
protected:
    // The values of one column of a query joined by "|".
    static QString Coluna(DataSet& q, const char* campo)
    {
        // First rewinds the query, so several columns of the same open query can be read one after
        // the other. The cursor is left at the end, and an empty result gives an empty string.
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(QLatin1String(campo)).AsString();
        return r.join(QLatin1Char('|'));
    }
};

// Covers the ways a requisition gets its value and state: one with items and invoices, one with
// tickets, one with neither, and a cancelled one on another contract.
TEST_F(Movimentos, ConsultaFiltrosValoresETotais)
{
    const int c = ContratoPR("0");
    const int faturada = Requisicao(c, 2, "10.00");
    // The manual number is emptied so that the Numero column has to fall back to the system's
    // number; the other two rows show their manual one.
    Exec(QStringLiteral("UPDATE Requisicao SET Numero = '0001000007', NumeroManual = '' WHERE Id = :R"),
         {{"R", faturada}});
    // Two invoices on one requisition would double its row in a plain join. The list must still
    // show it once and count its 20 once in the totals.
    Fatura(faturada, "Pendente");
    Fatura(faturada, "Aprovada");
    const int temp = Requisicao(c, 0, "0");
    // Worth 50 + 1 + 2 = 53. The cancelled ticket of 1000.00 on the next line must add nothing,
    // and its size makes a mistake obvious.
    PassagemTemp(c, "0000000123", "50.00", temp);
    PassagemTemp(c, "0000000124", "1000.00", temp, {}, "Cancelada");
    const int vazia = Requisicao(c, 0, "0");
    // The later issue date sets this row apart in the period case, and the % in its manual number
    // checks that the search takes that sign literally.
    Exec(QStringLiteral("UPDATE Requisicao SET DataEmissao = '2026-05-01', NumeroManual = 'R-50%' WHERE Id = :R"),
         {{"R", vazia}});
    const int cancelada = Requisicao(ContratoPR("0"), 1, "5.00");
    Exec(QStringLiteral("UPDATE Requisicao SET Situacao = 'Cancelada' WHERE Id = :R"), {{"R", cancelada}});

    TFiltroConsultaRequisicao f;
    // The filter as constructed leaves cancelled requisitions out, so the fourth one is missing
    // here and shows up only in the case that asks for all situations.
    auto q = AbrirConsultaRequisicao(C(), f);
    EXPECT_EQ(Coluna(*q, "Id"), QStringLiteral("%1|%2|%3").arg(faturada).arg(temp).arg(vazia)) << "once each";
    // Items; else the "Normal" tickets with insurance and boarding fee; else 0.
    EXPECT_EQ(Coluna(*q, "Valor"), QStringLiteral("20|53|0"));
    EXPECT_EQ(Coluna(*q, "Numero"), QStringLiteral("0001000007|MANUAL|R-50%"));
    EXPECT_EQ(Coluna(*q, "Faturada") + QLatin1Char(' ') + Coluna(*q, "Conferida"), QStringLiteral("1|0|0 Não|Não|Não"));
    // Adds up the rows of the query already open. Invoiced: 20 from one requisition. To invoice:
    // 53 + 0 from two, so a requisition worth nothing still counts.
    const TTotaisConsultaRequisicao t = TotalizarConsultaRequisicao(*q);
    EXPECT_EQ(t.TextoFaturadas() + QStringLiteral(" / ") + t.TextoAFaturar(),
              QStringLiteral("Faturadas R$ 20,00 ( 1 ) / A Faturar R$ 53,00 ( 2 )"));

    // ids holds the expected rows in list order. With all situations, the cancelled requisition
    // comes before the empty one although its id is higher, because it was issued on 2026-03-10
    // and the other on 2026-05-01.
    const struct {
        const char* nome;
        std::function<void(TFiltroConsultaRequisicao&)> filtro;
        QString ids;
    } casos[] = {
        {"a faturar", [](auto& f) { f.FiltroExtra = SConsultaAFaturar; }, QStringLiteral("%1|%2").arg(temp).arg(vazia)},
        {"faturadas", [](auto& f) { f.FiltroExtra = SConsultaFaturadas; }, QString::number(faturada)},
        {"todas as situações", [](auto& f) { f.Situacao = SConsultaSituacaoTodas; },
         QStringLiteral("%1|%2|%3|%4").arg(faturada).arg(temp).arg(cancelada).arg(vazia)},
        {"número manual contendo, % literal", [](auto& f) { f.NumeroManual = QStringLiteral("50%"); },
         QString::number(vazia)},
        {"número do sistema contendo", [](auto& f) { f.Numero = QStringLiteral("00007"); }, QString::number(faturada)},
        {"só uma data: sem filtro", [](auto& f) { f.EmissaoInicial = TDateTime::fromDate(2026, 4, 1); },
         QStringLiteral("%1|%2|%3").arg(faturada).arg(temp).arg(vazia)},
        {"período",
         [](auto& f) {
             // Both ends are needed for the period to apply; the case above sets just the first
             // and gets the whole list. Here only the requisition issued on 2026-05-01 falls
             // inside.
             f.EmissaoInicial = TDateTime::fromDate(2026, 4, 1);
             f.EmissaoFinal = TDateTime::fromDate(2026, 5, 31);
         },
         QString::number(vazia)},
        {"passagem: só as com passagens, uma vez", [](auto& f) { f.TipoRequisicao = SConsultaTipoPassagem; },
         QString::number(temp)},
        {"passagem terminada em",
         [](auto& f) {
             f.TipoRequisicao = SConsultaTipoPassagem;
             // Ends ticket 0000000124, which is cancelled: a cancelled ticket adds no value but
             // still leads to its requisition.
             f.Bilhete = QStringLiteral("24");
         },
         QString::number(temp)},
        {"passagem terminada em nada achado",
         [](auto& f) {
             f.TipoRequisicao = SConsultaTipoPassagem;
             f.Bilhete = QStringLiteral("99");
         },
         QString()},
        {"terceiros", [](auto& f) { f.TipoRequisicao = SConsultaTipoTerceiros; }, QString()},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new filter for each case, so that no field set by one case carries over to the next.
        TFiltroConsultaRequisicao g;
        caso.filtro(g);
        auto r = AbrirConsultaRequisicao(C(), g);
        EXPECT_EQ(Coluna(*r, "Id"), caso.ids);
    }

    // Conferir twice returns the flag to its first value; the issue date changes by one statement.
    ConferirRequisicao(C(), temp);
    EXPECT_EQ(Contar(QStringLiteral("SELECT Conferida FROM Requisicao WHERE Id = :R"), {{"R", temp}}), 1);
    ConferirRequisicao(C(), temp);
    EXPECT_EQ(Contar(QStringLiteral("SELECT Conferida FROM Requisicao WHERE Id = :R"), {{"R", temp}}), 0);
    AlterarEmissaoRequisicao(C(), temp, TDateTime::fromDate(2026, 2, 28));
    EXPECT_EQ(Texto(QStringLiteral("SELECT DataEmissao FROM Requisicao WHERE Id = :R"), {{"R", temp}}),
              QStringLiteral("28/02/2026"));
    // Both invoices come back, in the order they were created, although the main list shows the
    // requisition once.
    auto faturas = AbrirFaturasRequisicao(C(), faturada);
    EXPECT_EQ(Coluna(*faturas, "Status"), QStringLiteral("Pendente|Aprovada"));
}

// The contract's type decides where the lines come from: the requisition's items for a service
// contract, its tickets for a requisitioned-ticket one.
TEST_F(Movimentos, ItensDaRequisicaoPorTipoDeContrato)
{
    const int terceiros = Contrato(STipoTerceiros, SContratoAprovado, 7);
    // 3 × 33.3333 is 99.9999, which must show as 100, while the unit price keeps its four
    // decimals.
    const int r = Requisicao(terceiros, 3, "33.3333");
    EXPECT_EQ(TipoContratoRequisicao(C(), r), STipoTerceiros);
    auto itens = AbrirItensRequisicao(C(), r, STipoTerceiros);
    EXPECT_EQ(Coluna(*itens, "Valor") + QLatin1Char(' ') + Coluna(*itens, "Unitario"), QStringLiteral("100 33,3333"));

    const int c = ContratoPR("0");
    const int p = Requisicao(c, 0, "0");
    PassagemTemp(c, "0000000011", "40.00", p);
    PassagemTemp(c, "0000000012", "10.00", p, {}, "Cancelada");
    PassagemTemp(c, "0000000013", "0", p);
    // A fare of 0 is not enough for a ticket worth nothing: with the helper's insurance and fee it
    // would still be worth 3 and be listed.
    Exec(QStringLiteral("UPDATE PassagemTemp SET Seguro = 0, TaxaEmbarque = 0 WHERE A50cBilhete = '0000000013'"));
    auto passagens = AbrirItensRequisicao(C(), p, STipoPassagemRequisitada);
    EXPECT_EQ(Coluna(*passagens, "Descricao"),
              QStringLiteral("0000000011 - MATRIZ X JOINVILLE - BPR / 1|0000000012 - MATRIZ X JOINVILLE - BPR / 1"))
        << "a ticket of value 0 is left out";
    // 40 + 3 and 10 + 3. Unlike in the query's value, the cancelled ticket keeps its amount here
    // and is told apart by its type.
    EXPECT_EQ(Coluna(*passagens, "Valor") + QLatin1Char(' ') + Coluna(*passagens, "Tipo"),
              QStringLiteral("43|13 Normal|(Cancelada)"));
}

// Checks each quantity at the last value accepted and the first one refused, before and after
// tickets are issued in a passenger's name.
TEST_F(Movimentos, PassageirosNosLimites)
{
    const int c = ContratoPR("0");
    // Ten places on a partial itinerary. The three tickets below name no passenger, so they take
    // places of their own besides the passengers' quantities.
    const int i = Itinerario(c, 10, "50.00", 1);
    for (const char* b : {"1", "2", "3"})
        PassagemTemp(c, b, "50.00", {}, i);
    Exec(QStringLiteral("INSERT INTO PassagemRequisitadaPassageiro (PassagemRequisitadaItinerario_Id, NomePassageiro,"
                        " Quantidade) VALUES (:I, 'ANA', 3), (:I, 'BIA', 2)"),
         {{"I", i}});
    const int bia = kyforms::UltimoId();
    // 10 places − 3 tickets without a passenger − (3 + 2) held by passengers = 2.
    EXPECT_EQ(DisponivelItinerario(C(), i), 2);
    // de is the quantity already saved and para the one wanted; what is compared with the free
    // places is the difference. A passenger id of 0 stands for a new one, whose quantity starts
    // from 0.
    const auto verificar = [&](int passageiro, const char* anterior, const char* nome, int de, int para) {
        return VerificarPassageiro(C(),
                                   {i, passageiro, QString::fromLatin1(anterior), QString::fromLatin1(nome), de, para});
    };
    // Taking exactly the 2 free places passes; asking for 3, on the next line, is refused.
    EXPECT_EQ(verificar(0, "", "CAIO", 0, 2).Recusa, TRecusaPassageiro::Nenhuma);
    EXPECT_EQ(verificar(0, "", "CAIO", 0, 3).Recusa, TRecusaPassageiro::SaldoInsuficiente);
    EXPECT_EQ(MensagemRecusaPassageiro(verificar(0, "", "CAIO", 0, 3), QStringLiteral("Quantidade")),
              QStringLiteral("Saldo insuficiente."));
    EXPECT_EQ(MensagemRecusaPassageiro(verificar(0, "", "CAIO", 0, 0), QStringLiteral("Quantidade")),
              QStringLiteral("Valor inválido no campo 'Quantidade'"));
    // From 2 to 4 needs 2 free places, not 4.
    EXPECT_EQ(verificar(bia, "BIA", "BIA", 2, 4).Recusa, TRecusaPassageiro::Nenhuma);
    // From 2 to 5 needs 3 more places, one above what is free.
    EXPECT_EQ(verificar(bia, "BIA", "BIA", 2, 5).Recusa, TRecusaPassageiro::SaldoInsuficiente);

    // Two tickets issued for her: down to 2 but not 1, no other name, no deletion.
    Exec(
        QStringLiteral("UPDATE PassagemTemp SET PassagemRequisitadaPassageiro_Id = :P WHERE A50cBilhete IN ('1', '2')"),
        {{"P", bia}});
    // One ticket is left without a passenger, so 10 − 1 − 5 = 4. Subtracting the two linked
    // tickets as well would count their places twice.
    EXPECT_EQ(DisponivelItinerario(C(), i), 4) << "her tickets now count in her quantity";
    // With two tickets issued, 2 is the lowest quantity allowed: it passes here, and 1 is refused
    // on the next line.
    EXPECT_EQ(verificar(bia, "BIA", "BIA", 2, 2).Recusa, TRecusaPassageiro::Nenhuma);
    EXPECT_EQ(MensagemRecusaPassageiro(verificar(bia, "BIA", "BIA", 2, 1), QString()),
              QStringLiteral("Quantidade mínima: 2\rJá houve emissão de passagem."));
    EXPECT_EQ(MensagemRecusaPassageiro(verificar(bia, "BIA", "BEATRIZ", 2, 2), QString()),
              QStringLiteral("Não é permitido alterar o nome.\rJá houve emissão de passagem."));
    EXPECT_EQ(Erro([&] { VerificarExclusaoPassageiro(C(), bia); }),
              QStringLiteral("Não é permitido excluir.\rJá houve emissão de passagem."));

    // A fixed itinerary is never deleted; a partial one only without passengers.
    EXPECT_EQ(Erro([&] { VerificarExclusaoItinerario(C(), Itinerario(c, 1, "1.00", 0)); }), SMsgItinerarioFixo);
    // This itinerary is partial, so the refusal is about its passengers. The one created on the
    // next line is partial and empty, and passes.
    EXPECT_EQ(Erro([&] { VerificarExclusaoItinerario(C(), i); }), SMsgExcluirPassageiros);
    EXPECT_FALSE(Erro([&] { VerificarExclusaoItinerario(C(), Itinerario(c, 1, "1.00", 1)); }));
}

// Five tickets, of which three qualify: the fourth is already in a requisition and the fifth
// belongs to another contract.
TEST_F(Movimentos, ListaDaGeracao)
{
    const int c = ContratoPR("0");
    PassagemTemp(c, "0000000010", "10.00");
    PassagemTemp(c, "0000000020", "10.00");
    PassagemTemp(c, "0000000030", "10.00");
    PassagemTemp(c, "0000000040", "10.00", Requisicao(c, 0, "0"));
    PassagemTemp(ContratoPR("0"), "0000000050", "10.00");
    // Only this ticket gets the padded model and series. The case that types "BPR" and "1" must
    // find it alone, which shows that the typed values are padded before they are compared.
    Exec(QStringLiteral("UPDATE PassagemTemp SET A50cModelo = LPAD('BPR', 10, ' '), A50cSerie = LPAD('1', 5, ' ')"
                        " WHERE A50cBilhete = '0000000030'"));
    // Makes this ticket's total differ from the others': 10 + 1 + 2 − 1 + 1.01 = 13.01, against
    // 13.
    Exec(QStringLiteral("UPDATE PassagemTemp SET ValorDesconto = 1, ValorAcrescimo = 1.01 WHERE A50cBilhete ="
                        " '0000000010'"));
    const auto filtro = [c](const char* empresa, const char* modelo, const char* serie, const char* inicial,
                            const char* final) {
        TFiltroGeracao f;
        f.Contrato_Id = c;
        f.Empresa = QString::fromLatin1(empresa);
        f.Modelo = QString::fromLatin1(modelo);
        f.Serie = QString::fromLatin1(serie);
        f.BilheteInicial = QString::fromLatin1(inicial);
        f.BilheteFinal = QString::fromLatin1(final);
        return f;
    };
    // The ticket range includes both ends, and typed numbers are completed with zeros: "15" to
    // "30" becomes 0000000015 to 0000000030 and finds 20 and 30. An empty end leaves that side
    // open.
    const struct {
        const char* nome;
        TFiltroGeracao filtro;
        const char* bilhetes;
    } casos[] = {
        {"do contrato e sem requisição", filtro("", "", "", "", ""), "0000000010|0000000020|0000000030"},
        {"empresa digitada sem zeros", filtro("1", "", "", "", ""), "0000000010|0000000020|0000000030"},
        {"modelo e série com os brancos do legado", filtro("", "BPR", "1", "", ""), "0000000030"},
        {"faixa de números", filtro("", "", "", "15", "30"), "0000000020|0000000030"},
        {"só o inicial: a partir dele", filtro("", "", "", "20", ""), "0000000020|0000000030"},
        {"só o final: até ele", filtro("", "", "", "", "10"), "0000000010"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto q = ListarPassagensGeracao(C(), caso.filtro);
        EXPECT_EQ(Coluna(*q, "Bilhete"), QString::fromLatin1(caso.bilhetes));
    }
    auto q = ListarPassagensGeracao(C(), filtro("", "", "", "", ""));
    EXPECT_EQ(Coluna(*q, "Total"), QStringLiteral("13,01|13|13"));
    EXPECT_EQ(Coluna(*q, "Itinerario"), QStringLiteral("MATRIZ x JOINVILLE|MATRIZ x JOINVILLE|MATRIZ x JOINVILLE"));
}

// Rows kept with a shorter key than the ticket row's: the schema applied at the next start pads
// them (a longer text stays), and the generation list finds them by the key as typed.
TEST_F(Movimentos, ChavesCurtasCompletadasNaAtualizacaoDoEsquema)
{
    // Three rows of one contract: the first with a short ticket number and company code, the
    // second short just in model and series, the third with a company code longer than the key.
    const int c = ContratoPR("0");
    PassagemTemp(c, "10", "10.00");
    PassagemTemp(c, "0000000020", "10.00");
    PassagemTemp(c, "0000000030", "10.00");
    Exec(QStringLiteral("UPDATE PassagemTemp SET A50Codigo = '1' WHERE A50cBilhete = '10'"));
    Exec(QStringLiteral("UPDATE PassagemTemp SET A50Codigo = '0000001' WHERE A50cBilhete = '0000000030'"));
    QProcess load;
    // Error output is joined to the normal output, so that the message of a failed exit code shows
    // both.
    load.setProcessChannelMode(QProcess::MergedChannels);
    load.start(KyTestDb::sourceDir() + QStringLiteral("/db/load"),
               {QStringLiteral("--socket=") + KyTestDb::instance().socketPath()});
    // -1 waits without a time limit. The result is false when the program could not be started, so
    // the exit code is read only after a run that ended.
    ASSERT_TRUE(load.waitForFinished(-1));
    ASSERT_EQ(load.exitCode(), 0) << load.readAll().toStdString();

    // Model is filled to 10 places and series to 5 with blanks, company to 5 and ticket to 10 with
    // zeros. The seven-digit '0000001' must not be cut to fit.
    EXPECT_EQ(kyforms::Lista(QStringLiteral("SELECT CONCAT_WS('/', A50Codigo, A50cModelo, A50cSerie, A50cBilhete)"
                                            " FROM PassagemTemp ORDER BY Id")),
              QStringLiteral("00001/       BPR/    1/0000000010|00001/       BPR/    1/0000000020|"
                             "0000001/       BPR/    1/0000000030"));
    TFiltroGeracao f;
    f.Contrato_Id = c;
    // Typed as "1", it is compared as '00001'. The third ticket has the same model and series but
    // keeps '0000001', so it is not found.
    f.Empresa = QStringLiteral("1");
    f.Modelo = QStringLiteral("BPR");
    f.Serie = QStringLiteral("1");
    auto q = ListarPassagensGeracao(C(), f);
    EXPECT_EQ(Coluna(*q, "Bilhete"), QStringLiteral("0000000010|0000000020"));
}

// Five legacy tickets, each but two ruled out for one reason: already recorded, of another type,
// or sold outside the period.
TEST_F(Movimentos, ProcessamentoDePassagensQueNaoChegaram)
{
    const int c = ContratoPR("0");
    const int r = Requisicao(c, 0, "0");
    const int gravado = Bilhete("ABC", "1", "0000000001", "2026-03-02");
    const int faltando = Bilhete("ABC", "1", "0000000002", "2026-03-02");
    const int outroTipo = Bilhete("ABC", "1", "0000000003", "2026-03-02", "01");
    const int foraDoPeriodo = Bilhete("ABC", "1", "0000000004", "2026-04-02");
    const int outroModelo = Bilhete("XYZ", "1", "0000000005", "2026-03-03");
    Q_UNUSED(outroTipo);
    Q_UNUSED(foraDoPeriodo);
    // Recorded with its model and series unpadded: still recognised.
    PassagemTemp(c, "0000000001", "80.00", r);
    // No condition is needed because the table holds a single row at this point. The legacy record
    // has the same key with blanks in front, and the comparison must see the two as equal.
    Exec(QStringLiteral("UPDATE PassagemTemp SET A50cModelo = 'ABC', A50cSerie = '1'"));
    TFiltroProcessamento f;
    f.DataInicial = TDateTime::fromDate(2026, 3, 1);
    f.DataFinal = TDateTime::fromDate(2026, 3, 31);
    auto q = ListarPassagensProcessamento(C(), f);
    EXPECT_EQ(Coluna(*q, "Id"), QStringLiteral("%1|%2").arg(faltando).arg(outroModelo));
    // The typed value is in lower case with a trailing blank, yet it must match the stored '
    // ABC'. Likewise "1" and "2" below stand for '00001' and '0000000002'.
    f.Modelo = QStringLiteral("abc ");
    f.Empresa = QStringLiteral("1");
    f.Bilhete = QStringLiteral("2");
    q = ListarPassagensProcessamento(C(), f);
    EXPECT_EQ(Coluna(*q, "Id"), QString::number(faltando)) << "typed values padded as the legacy record";
    Q_UNUSED(gravado);

    // A checked requisition is refused; otherwise the ticket is recorded once.
    const int conferida = Requisicao(c, 0, "0", 1);
    // The last argument sets the checked flag along with the confirmed one, and that is the reason
    // for this refusal.
    EXPECT_EQ(Erro([&] { ProcessarPassagens(C(), conferida, {faltando}); }), SMsgRequisicaoConferida);
    // Returns the number of tickets recorded, not of ids given: gravado is already in the table,
    // so two ids count as 1. Repeating the call below gives 0 instead of a second row.
    EXPECT_EQ(ProcessarPassagens(C(), r, {faltando, gravado}), 1);
    EXPECT_EQ(ProcessarPassagens(C(), r, {faltando}), 0) << "recorded meanwhile";
    // The amounts are carried over from the legacy ticket: Adicionais is 2.00 + 0.50 = 2.50, the
    // discount is 0.00, and no itinerary is linked, shown here as "-".
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(Contrato_Id, ' ', Requisicao_Id, ' ', TRIM(A50cModelo), ' ',"
                             " A50cBilhete, ' ', A50nTarifa, ' ', Seguro, ' ', TaxaEmbarque, ' ', Adicionais, ' ',"
                             " ValorDesconto, ' ', Situacao, ' ', DataVenda, ' ',"
                             " IFNULL(PassagemRequisitadaItinerario_Id, '-')) FROM PassagemTemp"
                             " WHERE A50cBilhete = '0000000002'")),
        QStringLiteral("%1 %2 ABC 0000000002 80.00 1.50 4.00 2.50 0.00 Normal 2026-03-02 -").arg(c).arg(r));
    // Starts from an empty filter again, since the model, company and ticket number set above
    // would hide the ticket of the other model.
    f = TFiltroProcessamento();
    f.DataInicial = TDateTime::fromDate(2026, 3, 1);
    f.DataFinal = TDateTime::fromDate(2026, 3, 31);
    q = ListarPassagensProcessamento(C(), f);
    EXPECT_EQ(Coluna(*q, "Id"), QString::number(outroModelo)) << "processed tickets leave the list";

    // A failure half-way records nothing.
    Exec(QStringLiteral("CREATE TRIGGER trgFalhaProcessamento BEFORE INSERT ON PassagemTemp FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha'"));
    EXPECT_EQ(Erro([&] { ProcessarPassagens(C(), r, {outroModelo}); }), SMsgProblemasCriacao);
    // The two rows are the one inserted at the start and the one processed above; the attempt that
    // failed added none.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PassagemTemp")), 2);
}

// Follows a pair of requisitions through the checks, a move out, a move back and a move into a new
// requisition, and then a failed one. The steps build on each other, so their order cannot change.
TEST_F(Movimentos, TransferenciaEntreRequisicoes)
{
    const int c = ContratoPR("0");
    const int r1 = Requisicao(c, 0, "0");
    const int r2 = Requisicao(c, 0, "0");
    const int a = PassagemTemp(c, "0000000001", "10.00", r1);
    const int b = PassagemTemp(c, "0000000002", "10.00", r1);
    // This cancelled ticket stays in the first requisition when the others leave, and that keeps
    // the requisition from being cancelled at first.
    const int cancelado = PassagemTemp(c, "0000000003", "10.00", r1, {}, "Cancelada");
    const int outroContrato = Requisicao(ContratoPR("0"), 0, "0");
    const int servico = Requisicao(Contrato(STipoTerceiros, SContratoAprovado, 9), 0, "0");

    TRequisicaoTransferencia info;
    EXPECT_TRUE(LerRequisicaoTransferencia(C(), r1, info));
    EXPECT_EQ(info.Cliente + QLatin1Char('/') + info.Empresa_Nome,
              QStringLiteral("SERRA ALTA - Turismo Serra {Alta} Ltda./Viação Teste Ltda."));
    EXPECT_FALSE(LerRequisicaoTransferencia(C(), servico, info)) << "only requisitioned-ticket contracts";

    const int faturada1 = Requisicao(c, 0, "0");
    const int faturada2 = Requisicao(c, 0, "0");
    const int aprovada = Fatura(faturada1, "Aprovada");
    Fatura(faturada2, "Aprovada");
    const int mesma = Requisicao(c, 0, "0");
    // Puts a second requisition on the invoice of faturada1, to give a pair that is invoiced but
    // may still exchange tickets.
    Exec(QStringLiteral("INSERT INTO FaturaItem (Fatura_Id, Requisicao_Id) VALUES (:F, :R)"),
         {{"F", aprovada}, {"R", mesma}});
    // A null message marks a pair that must pass: two requisitions of the same invoice, or two
    // that are not invoiced.
    const struct {
        int de, para;
        const char* mensagem;
    } casos[] = {
        {r1, 0, "É necessário informar duas requisições!"},
        {r1, r1, "Favor informar duas requisições distintas!"},
        {r1, outroContrato, "Requisições de contratos diferentes, verifique!"},
        {r1, faturada1, "Requisições com situações diferentes (faturada e não faturada), verifique!"},
        {faturada1, faturada2, "Requisições de faturas diferentes, verifique!"},
        {faturada1, mesma, nullptr},
        {r1, r2, nullptr},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensagem ? caso.mensagem : "passa");
        const auto erro = Erro([&] { VerificarTransferencia(C(), caso.de, caso.para); });
        if (caso.mensagem)
            EXPECT_EQ(erro, QString::fromUtf8(caso.mensagem));
        else
            EXPECT_FALSE(erro.has_value());
    }

    auto lista = ListarPassagensTransferencia(C(), r1);
    EXPECT_EQ(Coluna(*lista, "Id"), QStringLiteral("%1|%2").arg(a).arg(b)) << "cancelled tickets are not listed";
    EXPECT_EQ(Coluna(*lista, "Bilhete"),
              QStringLiteral("0000000001 - MATRIZ X JOINVILLE|0000000002 - MATRIZ X JOINVILLE"));

    // Every ticket out of requisition 1: it ends "Cancelada" (its cancelled ticket still points to it,
    // so it stays "Normal" until that one goes too).
    const auto mover = [](int de, int para, const QList<int>& esquerda, const QList<int>& direita) {
        // Esquerda lists the tickets that must end in requisition 1 and Direita those that must
        // end in requisition 2. They describe the wanted result, so a ticket already in its place
        // may be listed again.
        TTransferencia t;
        t.Requisicao1 = de;
        t.Requisicao2 = para;
        t.Esquerda = esquerda;
        t.Direita = direita;
        return t;
    };
    const TTransferencia t = mover(r1, r2, {}, {a, b});
    TransferirPassagens(C(), t);
    EXPECT_EQ(Lista(QStringLiteral("SELECT Situacao FROM Requisicao WHERE Id IN (:A, :B) ORDER BY Id"),
                    {{"A", r1}, {"B", r2}}),
              QStringLiteral("Normal|Normal"));
    // The cancelled ticket is moved by hand, since the transfer's list does not offer it.
    Exec(QStringLiteral("UPDATE PassagemTemp SET Requisicao_Id = :R WHERE Id = :T"), {{"R", r2}, {"T", cancelado}});
    // The same transfer again: both tickets are already in requisition 2, but the situations are
    // worked out anew, and the first one, now without tickets, becomes "Cancelada".
    TransferirPassagens(C(), t);
    EXPECT_EQ(Texto(QStringLiteral("SELECT Situacao FROM Requisicao WHERE Id = :R"), {{"R", r1}}),
              QStringLiteral("Cancelada"));
    // And back again.
    TransferirPassagens(C(), mover(r1, r2, {a}, {b}));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Id, '>', Requisicao_Id) FROM PassagemTemp WHERE Id IN (:A, :B)"
                                   " ORDER BY Id"),
                    {{"A", a}, {"B", b}}),
              QStringLiteral("%1>%2|%3>%4").arg(a).arg(r1).arg(b).arg(r2));
    // A ticket is back in the requisition, so its situation returns to "Normal" by itself.
    EXPECT_EQ(Texto(QStringLiteral("SELECT Situacao FROM Requisicao WHERE Id = :R"), {{"R", r1}}),
              QStringLiteral("Normal"));
    // One entry for each real change: to "Cancelada" and back to "Normal". The first transfer,
    // which left the situation as it was, adds none.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'Requisicao'"
                                    " AND Atributo = 'Situacao' AND Chave = :R"),
                     {{"R", r1}}),
              2);

    // A new requisition left empty: confirmed, made at the session's section by its user, "Cancelada".
    TTransferencia novaReq = mover(r1, 0, {a}, {});
    // The blanks around the number must be trimmed before it is saved.
    novaReq.NumeroManualNova = QStringLiteral(" REQ-77 ");
    novaReq.Seccionamento_Id = 18;
    novaReq.Usuario_Id = 1;
    const int nova = TransferirPassagens(C(), novaReq);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(NumeroManual, ' ', Contrato_Id, ' ', Confirmada, ' ', Situacao, ' ',"
                                   " Seccionamento_Id_Agencia, ' ', Pessoa_Id_Agente, ' ', DataEmissao = CURRENT_DATE)"
                                   " FROM Requisicao WHERE Id = :R"),
                    {{"R", nova}}),
              QStringLiteral("REQ-77 %1 1 Cancelada 18 1 1").arg(c));

    // A failure half-way moves nothing.
    Exec(QStringLiteral("CREATE TRIGGER trgFalhaTransferencia BEFORE UPDATE ON Requisicao FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha'"));
    // The trigger stops the update of the requisition's situation, so the ticket's own move has to
    // be undone with it: the next check still finds the ticket in requisition 1.
    EXPECT_EQ(Erro([&] { TransferirPassagens(C(), mover(r1, r2, {}, {a})); }), SMsgProblemasCriacao);
    EXPECT_EQ(Texto(QStringLiteral("SELECT Requisicao_Id FROM PassagemTemp WHERE Id = :T"), {{"T", a}}),
              QString::number(r1));
}

} // namespace
} // namespace financeiro
