// The movement statement's vouchers and refunds over one month of 50,000 legacy voucher tickets
// (25,000 sales of two tickets paid in one or two forms) and 10,000 online items (5,000 sales)
// across 300 agencies, with their cancellations, refunds, credit requests and online
// cancellations: each loader against the same statement sent bare over Connector/C and read to
// the end, and the voucher statement against a variant that takes each sale's payment forms from
// one derived table of VendaPagamento grouped by sale instead of its per-row sums.
// The agency page's "UF" adding a state's 2,000 sections to the statement's list, against the same
// SELECT sent bare and its rows put into a list of the same fields at once.
// Every side is checked to read the same rows before any is timed.
#include "BenchLiterais.h"
#include "BenchSupport.h"
#include "KyDBClient.h"
#include "ListaAgencias.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "ModuloBench.h"
#include "MovimentoFinanceiro.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace demonstrativo;

namespace {

// Points at the TDM on main's stack and does not own it. Main sets it before any benchmark runs,
// and they all run inside main, so the loaders can use it without a null test.
TDM* Modulo = nullptr;
// Complete statement texts, filled once by main before the benchmarks are registered. They go to
// mysql_real_query as they are, which takes no bound values, so the parameters must already be
// written into them.
std::string SqlVoucher, SqlVoucherAgregado, SqlReembolso;

// Fills the database from sequence tables, so the rows are the same on every run. The offsets seq
// % 31 run from 0 to 30, which keeps the sales inside May 2031, the month mes() asks for. Tickets
// and sales are tied by arithmetic: ticket n belongs to sale (n + 1) DIV 2, so tickets 1 and 2
// make sale 1, and the ticket's date and agency are computed from that same number. Changing one
// of these formulas means changing the others. Cancellations and refunds fall a day after the
// sale, so those of 31 May are dated 1 June.
void preparar()
{
    // The order matters, because later statements select from tables filled earlier: payments are
    // summed from the tickets and their complements, card details are read from the payments, and
    // refund items from the refunds. Sale 1 has tickets of 51 and 52 plus 3.50 each, 110.00 in
    // cash. Sale 2 has 53 and 54 plus 3.50 each, and ticket 3 adds 1.50 + 2.00, so of 117.50 it
    // pays 10.00 by PIX and 107.50 by card. Online sales start at 30001, clear of the first
    // 25,000. ANALYZE comes last so that the optimizer plans with statistics of the full tables.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'Paraná', 1), (2, 'SC', 'Santa"
                       " Catarina', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) SELECT seq, CONCAT('CIDADE ', seq), 1 + seq % 2"
                       " FROM seq_1_to_20"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES (10, 'Juridica',"
                       " 'Viação Bench Ltda.', 'VIAÇÃO BENCH', 1)"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (10, '00001')"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id, Tipo, Pessoa_Id_Emitente)"
                       " SELECT seq, LPAD(seq, 4, '0'), CONCAT('AGENCIA ', seq), 1 + seq % 20, 'Agência', 10"
                       " FROM seq_1_to_300"),
        QStringLiteral("INSERT INTO CEEM (Id, Codigo, Descricao) VALUES (1, 1, 'CEEM SUL')"),
        QStringLiteral(
            "INSERT INTO Polo (Id, Descricao, CEEM_Id) SELECT seq, CONCAT('POLO ', seq), 1 FROM seq_1_to_10"),
        // Every agency in a pole, one in seven in a second one.
        QStringLiteral(
            "INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) SELECT 1 + seq % 10, seq"
            " FROM seq_1_to_300 UNION ALL SELECT 1 + (seq + 1) % 10, seq FROM seq_1_to_300 WHERE seq % 7 = 0"),
        QStringLiteral("INSERT INTO TipoBilhete (Id, Codigo, Descricao) VALUES (1, '01', 'NORMAL')"),
        QStringLiteral("INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Pessoa_Id)"
                       " VALUES (1, '00100', 1, 2, 10)"),
        QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada, DataOperacao, Seccionamento_Id)"
                       " SELECT seq, 'Venda', 1, DATE_ADD('2031-05-01', INTERVAL seq % 31 DAY), 1 + seq % 300"
                       " FROM seq_1_to_25000"),
        QStringLiteral(R"(
            INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes,
                                       Venda, Hora, Viagem, HorPart, TipoBilh, SitBilh, Tarifa, TaxaEmb, NomePass)
            SELECT '00001', '00001', LPAD('VOUCHER', 10, ' '), LPAD('1', 5, ' '), LPAD(seq, 10, '0'),
                   LPAD(1 + ((seq + 1) DIV 2) % 300, 4, '0'), '00100', LPAD(1 + seq % 300, 4, '0'),
                   LPAD(1 + (seq + 7) % 300, 4, '0'), DATE_ADD('2031-05-01', INTERVAL ((seq + 1) DIV 2) % 31 DAY),
                   '10:00:00', DATE_ADD('2031-05-03', INTERVAL seq % 31 DAY), '07:00:00', '01',
                   CASE WHEN seq % 50 = 0 THEN 'C' WHEN seq % 40 = 0 THEN 'D' ELSE 'N' END, 50 + seq % 100, 3.50,
                   CONCAT('PASSAGEIRO ', seq)
              FROM seq_1_to_50000)"),
        QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TaxaServicoValor, IntermediacaoValor)"
                       " SELECT Id, 1.50, 2.00 FROM RoDaz.MVDQA50 WHERE Id % 3 = 0"),
        QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) SELECT (Id + 1) DIV 2, Id FROM RoDaz.MVDQA50"),
        // Odd sales in cash; even ones 10.00 by PIX and the rest on the credit card.
        QStringLiteral(R"(
            INSERT INTO VendaPagamento (Venda_Id, Tipo, Valor)
            SELECT b.Venda_Id, 'Dinheiro', SUM(m.Tarifa + m.TaxaEmb + IFNULL(c.TaxaServicoValor, 0)
                                              + IFNULL(c.IntermediacaoValor, 0))
              FROM VendaItemBPe b JOIN RoDaz.MVDQA50 m ON m.Id = b.MVDQA50_Id
              LEFT JOIN RoDaz.MVDQA50Complemento c ON c.MVDQA50_Id = m.Id
             WHERE b.Venda_Id % 2 = 1 GROUP BY b.Venda_Id
            UNION ALL SELECT seq, 'PIX', 10 FROM seq_1_to_25000 WHERE seq % 2 = 0
            UNION ALL
            SELECT b.Venda_Id, 'Cartão de crédito', SUM(m.Tarifa + m.TaxaEmb + IFNULL(c.TaxaServicoValor, 0)
                                                       + IFNULL(c.IntermediacaoValor, 0)) - 10
              FROM VendaItemBPe b JOIN RoDaz.MVDQA50 m ON m.Id = b.MVDQA50_Id
              LEFT JOIN RoDaz.MVDQA50Complemento c ON c.MVDQA50_Id = m.Id
             WHERE b.Venda_Id % 2 = 0 GROUP BY b.Venda_Id)"),
        QStringLiteral("INSERT INTO VendaPagamentoItem (VendaPagamento_Id, Operacao, Operadora, QtdParcela,"
                       " AutorizacaoCodigo, Gateway, ComprovanteNSU) SELECT Id, 'Crédito', 'VISA', 2, CONCAT('A', Id),"
                       " 'paymentcielo', CONCAT('N', Id) FROM VendaPagamento WHERE Tipo = 'Cartão de crédito'"),
        QStringLiteral(
            "INSERT INTO PassagemCancelamento (MVDQA50_Id, DataHoraRegistro) SELECT Id,"
            " TIMESTAMP(DATE_ADD(Venda, INTERVAL 1 DAY), '12:00:00') FROM RoDaz.MVDQA50 WHERE SitBilh = 'C'"),
        // The online sales: 5,000 of two items each, paid on the card, one item in twenty cancelled.
        QStringLiteral("INSERT INTO KyPassagem.Gateway (Id, Description, Category, Type) VALUES (1, 'GATEWAY', 'road',"
                       " 'api')"),
        QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada, DataOperacao, Seccionamento_Id)"
                       " SELECT 30000 + seq, 'Venda', 1, DATE_ADD('2031-05-01', INTERVAL seq % 31 DAY), 1 + seq % 300"
                       " FROM seq_1_to_5000"),
        QStringLiteral("INSERT INTO KyPassagem.RodoviarioViagemItem (Id, Pessoa_Empresa_Id, Seccionamento_Id_Origem,"
                       " Seccionamento_Id_Destino, DataHoraSaida) SELECT seq, 10, 1 + seq % 300, 1 + (seq + 3) % 300,"
                       " '2031-05-20 08:00:00' FROM seq_1_to_300"),
        QStringLiteral("INSERT INTO KyPassagem.VendaItemGateway (Id, VendaId, Gateway_Id, Localizador,"
                       " DistribusionBookingNumber, DataHoraCriacao) SELECT seq, 30000 + (seq + 1) DIV 2, 1,"
                       " CONCAT('L', seq), CONCAT('B', seq), TIMESTAMP(DATE_ADD('2031-05-01', INTERVAL"
                       " ((seq + 1) DIV 2) % 31 DAY), '11:00:00') FROM seq_1_to_10000"),
        QStringLiteral("INSERT INTO KyPassagem.VendaItemRodoviario (VendaItemGateway_Id, RodoviarioViagemItem_Id,"
                       " NumeroBilhete, DataHoraPartida) SELECT seq, 1 + seq % 300, LPAD(seq, 8, '0'),"
                       " '2031-05-20 08:00:00' FROM seq_1_to_10000"),
        QStringLiteral("INSERT INTO KyPassagem.VendaItemUtilizador (VendaItemGatewayId, PrimeiroNome, UltimoNome)"
                       " SELECT seq, 'NOME', CONCAT('SOBRENOME ', seq) FROM seq_1_to_10000"),
        QStringLiteral("INSERT INTO KyPassagem.VendaItemComponente (VendaItem_Id, VendaItem_Tipo, Tipo, Valor)"
                       " SELECT seq, 'VendaItemGateway', 'tariff', 80 + seq % 40 FROM seq_1_to_10000"
                       " UNION ALL SELECT seq, 'VendaItemGateway', 'administrate_tax', 4 FROM seq_1_to_10000"),
        QStringLiteral("INSERT INTO KyPassagem.VendaItemStatus (VendaItem_Id, VendaItem_Tipo, Status)"
                       " SELECT seq, 'VendaItemGateway', 'confirmed' FROM seq_1_to_10000"
                       " UNION ALL SELECT seq, 'VendaItemGateway', 'canceled' FROM seq_1_to_10000 WHERE seq % 20 = 0"),
        QStringLiteral("INSERT INTO VendaPagamento (Venda_Id, Tipo, Valor) SELECT g.VendaId, 'Cartão de crédito',"
                       " SUM(c.Valor) FROM KyPassagem.VendaItemGateway g JOIN KyPassagem.VendaItemComponente c"
                       " ON c.VendaItem_Id = g.Id GROUP BY g.VendaId"),
        QStringLiteral("INSERT INTO KyPassagem.VendaItemGatewayCancelamento (VendaItemGatewayId, DataHoraCriacao,"
                       " Situacao, ValorMulta, ValorDinheiro, ValorCredito) SELECT seq, '2031-05-25 10:00:00',"
                       " 'Devolvida', 5, 0, 80 FROM seq_1_to_10000 WHERE seq % 20 = 0"),
        // The refunds of the returned tickets; one in five a credit request, written off two days on.
        QStringLiteral(R"(
            INSERT INTO DevolucaoPassagem (Id, Numero, DataRegistro, DataOperacao, Situacao, Confirmada, ValorMulta,
                                           ValorRestituirViaAgencia, Seccionamento_Id_AgenciaEmitente)
            SELECT m.Id, m.Id, DATE_ADD(m.Venda, INTERVAL 1 DAY), DATE_ADD(m.Venda, INTERVAL 1 DAY),
                   IF(m.Id % 200 = 0, 'SCD', 'Confirmada'), 1, 5, m.Tarifa - 5, 1 + m.Id % 300
              FROM RoDaz.MVDQA50 m WHERE m.SitBilh = 'D')"),
        QStringLiteral("INSERT INTO DevolucaoPassagemItem (Id, DevolucaoPassagem_Id, MVDQA50_Id, ValorDinheiro)"
                       " SELECT Id, Id, Id, ValorRestituirViaAgencia FROM DevolucaoPassagem"),
        QStringLiteral("INSERT INTO DevolucaoPassagemBaixaSCD (DevolucaoPassagemItem_Id, DataBaixa, Seccionamento_Id)"
                       " SELECT Id, DATE_ADD(DataRegistro, INTERVAL 2 DAY), 1 FROM DevolucaoPassagem"
                       " WHERE Situacao = 'SCD'"),
        // A state of its own with 2,000 sections for the agency page's "UF".
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (3, 'RS', 'Rio Grande do Sul', 1)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (100, 'PORTO ALEGRE', 3)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id, Tipo) SELECT 1000 + seq,"
                       " LPAD(1000 + seq, 4, '0'), CONCAT('SECAO RS ', seq), 100, 'Agência'"
                       " FROM seq_1_to_2000"),
        QStringLiteral("ANALYZE TABLE RoDaz.MVDQA50, RoDaz.MVDQA50Complemento, VendaItemBPe, Venda, VendaPagamento,"
                       " VendaPagamentoItem, PassagemCancelamento, PoloSeccionamento, DevolucaoPassagem,"
                       " DevolucaoPassagemItem, KyPassagem.VendaItemGateway, KyPassagem.VendaItemComponente,"
                       " KyPassagem.VendaItemStatus"),
    });
}

// The one filter shared by the loaders and the statement builders, so that the program and the
// bare side ask for the same period.
TParametrosDemonstrativo mes()
{
    // Just the two dates are set; the other parameters keep their defaults. The last day is given
    // as the 31st itself, matching the largest offset in the test data.
    TParametrosDemonstrativo p;
    p.Filtro.DataInicial = QDate(2031, 5, 1);
    p.Filtro.DataFinal = QDate(2031, 5, 31);
    return p;
}

// The voucher statement with the sale's payment forms from one grouped derived table.
std::string agregado(std::string sql)
{
    // Each payment type as stored in VendaPagamento.Tipo, with the column of the derived table
    // that takes the place of its sum. The columns must carry the names given in the LEFT JOIN
    // text below.
    const char* formas[][2] = {{"Dinheiro", "Formas.Dinheiro"},         {"PIX", "Formas.PIX"},
                               {"Cartão de crédito", "Formas.Credito"}, {"Cartão de débito", "Formas.Debito"},
                               {"Carteira digital", "Formas.Carteira"}, {"Pagamento por link", "Formas.Link"}};
    // One pass per payment form, each replacing the first match of its subquery.
    for (const auto& [tipo, para] : formas) {
        // This has to equal the text produced by ConsultaVoucher byte for byte, spaces and accents
        // included, because it is looked up as a plain string.
        const std::string de = std::string("(SELECT SUM(p.Valor) FROM qbx.VendaPagamento p WHERE p.Venda_Id ="
                                           " Consulta.Venda_Id AND p.Tipo = '")
                               + tipo + "')";
        // A subquery that is not found stops the program. Otherwise the variant would keep some
        // per-row sums and the comparison would be between two mixtures.
        const std::size_t i = sql.find(de);
        if (i == std::string::npos)
            std::abort();
        // The new text may differ in length from the old one, so the position is searched afresh
        // for the next form.
        sql.replace(i, de.size(), para);
    }
    // The end of the outer SELECT, where the join has to go: after the alias Consulta, which its
    // ON clause uses, and before WHERE.
    const std::string fim = ") AS Consulta\n WHERE TRUE";
    // Searched from the end, so that an equal piece of text further inside the statement would not
    // be taken for the outer one.
    const std::size_t i = sql.rfind(fim);
    if (i == std::string::npos)
        std::abort();
    // The derived table has one row per sale, so joining it cannot multiply the tickets, and LEFT
    // JOIN keeps tickets whose sale has no payment. The IF yields NULL rather than 0 for other
    // types, so a form the sale did not use sums to NULL, just as the replaced subquery does over
    // no rows: for sale 1, paid in cash, PIX is NULL both ways.
    sql.replace(
        i, fim.size(),
        ") AS Consulta\n LEFT JOIN (SELECT Venda_Id, SUM(IF(Tipo = 'Dinheiro', Valor, NULL)) AS Dinheiro,"
        " SUM(IF(Tipo = 'PIX', Valor, NULL)) AS PIX, SUM(IF(Tipo = 'Cartão de crédito', Valor, NULL)) AS Credito,"
        " SUM(IF(Tipo = 'Cartão de débito', Valor, NULL)) AS Debito,"
        " SUM(IF(Tipo = 'Carteira digital', Valor, NULL)) AS Carteira,"
        " SUM(IF(Tipo = 'Pagamento por link', Valor, NULL)) AS Link"
        " FROM qbx.VendaPagamento GROUP BY Venda_Id) Formas ON Formas.Venda_Id = Consulta.Venda_Id\n WHERE TRUE");
    // The parameter was taken by value, so the caller's statement stays intact and can be timed
    // beside this one.
    return sql;
}

// The yardstick for the loaders: sends a finished statement, buffers the whole result and copies
// each value into a string table. The copying is part of the measure, since a loader also has to
// keep the rows after the result is gone.
void bare(benchmark::State& state, const std::string& sql)
{
    // Opened and closed outside the loop, so connecting is not timed.
    MYSQL* m = bareConnect("qbx");
    for (auto _ : state) {
        // A failed statement ends the program, as a time taken from it would be meaningless.
        if (mysql_real_query(m, sql.c_str(), (unsigned long)sql.size()) != 0)
            std::abort();
        // Brings the whole result to the client, which is what makes the row count below known
        // before the first fetch.
        MYSQL_RES* res = mysql_store_result(m);
        const unsigned colunas = mysql_num_fields(res);
        std::vector<std::vector<std::string>> tabela;
        // Sized up front so that growing the table adds no cost to the bare side.
        tabela.reserve(mysql_num_rows(res));
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            const unsigned long* len = mysql_fetch_lengths(res);
            // Starts the row with one empty string per column; a NULL column is skipped below and
            // stays empty.
            std::vector<std::string>& linha = tabela.emplace_back(colunas);
            // The lengths come from the client library, so values are copied without searching for
            // their end and may hold zero bytes. They belong to the row just fetched and must be
            // read again after each fetch.
            for (unsigned c = 0; c < colunas; ++c)
                if (row[c])
                    linha[c].assign(row[c], len[c]);
        }
        mysql_free_result(res);
        // Keeps the compiler from dropping the copies, which nothing else reads. The table is
        // destroyed at the end of the pass, inside the timed part.
        benchmark::DoNotOptimize(tabela.data());
    }
    mysql_close(m);
}

// The loader as the program uses it, into a list whose fields are created once, outside the
// timing.
void BM_Voucher_Sistema(benchmark::State& state)
{
    TKyClientDataSet l;
    CriarCamposVoucher(l);
    for (auto _ : state) {
        // Each pass starts from an empty list. Clearing the previous month's rows is timed along
        // with the load, as the bare side's cleanup is.
        l.EmptyDataSet();
        CarregarVoucher(Modulo->ConnectionLeitura, mes(), l);
    }
    // The size of the list after the last pass, not a total over the passes.
    state.counters["linhas"] = l.RecordCount();
}

void BM_Voucher_Bare(benchmark::State& state)
{
    bare(state, SqlVoucher);
}

// Goes through the same reader as the untouched statement, so the difference between the two times
// comes from the SQL.
void BM_Voucher_Agregado(benchmark::State& state)
{
    bare(state, SqlVoucherAgregado);
}

// The refund counterpart of the voucher benchmark, with the same split between untimed field
// creation and timed clearing and loading.
void BM_Reembolso_Sistema(benchmark::State& state)
{
    TKyClientDataSet l;
    CriarCamposReembolso(l);
    for (auto _ : state) {
        l.EmptyDataSet();
        CarregarReembolso(Modulo->ConnectionLeitura, mes(), l);
    }
    state.counters["linhas"] = l.RecordCount();
}

void BM_Reembolso_Bare(benchmark::State& state)
{
    bare(state, SqlReembolso);
}

// Filled by main from the same condition and order functions that it checks against the program's
// list.
std::string SqlAgenciasUF;

// Times the whole path from a new list: creating its fields, adding the index on Id and loading
// the sections of state 3. The bare side likewise builds its list anew in each pass.
void BM_AgenciasUF_Sistema(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state) {
        TKyClientDataSet l;
        PrepararListaAgencias(l, true);
        l.AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
        // The return value of the last pass, reported as the number of sections.
        n = AdicionarAgencias(l, Modulo->ConnectionLeitura, TFiltroSeccionamentos::DaUF(3), 0);
    }
    state.counters["secoes"] = n;
}

// The same rows read bare and put into the list's fields at once.
void BM_AgenciasUF_Bare(benchmark::State& state)
{
    MYSQL* m = bareConnect("qbx");
    // Everything from sending the statement to the finished list is timed; the connection is not.
    for (auto _ : state) {
        if (mysql_real_query(m, SqlAgenciasUF.c_str(), (unsigned long)SqlAgenciasUF.size()) != 0)
            std::abort();
        MYSQL_RES* res = mysql_store_result(m);
        std::vector<std::vector<Variant>> linhas;
        linhas.reserve(mysql_num_rows(res));
        // Columns are taken by position, so this order must follow both the SELECT built in main
        // and the field list below. Grupo_Id is not selected and gets a constant 0. The Id goes
        // through atoi and therefore must not be NULL.
        while (MYSQL_ROW row = mysql_fetch_row(res))
            linhas.push_back({Variant(std::atoi(row[0])), QString::fromUtf8(row[1]), QString::fromUtf8(row[2]),
                              QString::fromUtf8(row[3]), QString::fromUtf8(row[4]), QString::fromUtf8(row[5]),
                              Variant(0)});
        // The result can go before the list is built, because fromUtf8 and atoi have already made
        // values of their own.
        mysql_free_result(res);
        TKyClientDataSet l;
        // Hands over all rows in one call instead of appending them singly. The 30-character
        // fields match the LEFT(..., 30) in the SELECT.
        l.Criar({{"Id", ftInteger},
                 {"Codigo", ftString, 4},
                 {"Nome", ftString, 30},
                 {"Localidade", ftString, 30},
                 {"UF", ftString, 2},
                 {"Pais", ftString, 30},
                 {"Grupo_Id", ftInteger}},
                std::move(linhas));
        benchmark::DoNotOptimize(l.RecordCount());
    }
    mysql_close(m);
}

} // namespace

// Prepares the data, builds the bare statements, compares what both sides read, and only then
// registers and runs the benchmarks and prints the ratios. The steps depend on that order: the
// statements need an open connection, and the benchmarks need Modulo and the statement texts.
int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this has to come first.
    // With offscreen the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    // Runs before anything is read, since the row counts compared below come from this data.
    preparar();
    TDM dm;
    conectarModuloBench(dm);
    Modulo = &dm;
    GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));

    MYSQL* m = bareConnect("qbx");
    // One set of binds per statement. The builder receives it along with the parameters, and
    // comLiterais must get the set that belongs to its text.
    SqlBinds bv, br;
    const QString voucher = ConsultaVoucher(mes(), bv);
    SqlVoucher = comLiterais(m, voucher, bv);
    // Derived from the finished voucher text, so the two statements differ in how they obtain the
    // payment forms and in nothing else.
    SqlVoucherAgregado = agregado(SqlVoucher);
    const QString reembolso = ConsultaReembolso(mes(), br);
    SqlReembolso = comLiterais(m, reembolso, br);
    TKyClientDataSet v, r;
    CriarCamposVoucher(v);
    CriarCamposReembolso(r);
    // A first load outside the benchmarks; its row counts serve the check below and the printed
    // summary.
    CarregarVoucher(dm.ConnectionLeitura, mes(), v);
    CarregarReembolso(dm.ConnectionLeitura, mes(), r);
    const long long voucherBare = bareResult(m, SqlVoucher).rows;
    const long long agregadoBare = bareResult(m, SqlVoucherAgregado).rows;
    const long long reembolsoBare = bareResult(m, SqlReembolso).rows;
    SqlBinds bu;
    // Joined from the same source, condition and order functions as the program's section list, so
    // a change there reaches the bare side too. The three-argument arg replaces all markers in one
    // pass, so a percent sign inside an inserted piece is not taken for a marker.
    const QString uf = QStringLiteral("SELECT Seccionamento.Id, Seccionamento.Codigo, LEFT(Seccionamento.Nome, 30),"
                                      " LEFT(Localidade.Nome, 30), UF.Sigla, LEFT(Pais.Nome, 30) FROM %1 WHERE %2"
                                      " ORDER BY %3")
                           .arg(OrigemSeccionamentos(), CondicaoSeccionamentos(TFiltroSeccionamentos::DaUF(3), bu),
                                OrdemSeccionamentos());
    SqlAgenciasUF = comLiterais(m, uf, bu);
    const long long ufBare = bareResult(m, SqlAgenciasUF).rows;
    TKyClientDataSet lu;
    PrepararListaAgencias(lu, true);
    const int ufSistema = AdicionarAgencias(lu, dm.ConnectionLeitura, TFiltroSeccionamentos::DaUF(3), 0);
    mysql_close(m);
    // Compares row counts. Equality alone would also hold for empty results, hence the further
    // conditions: at least the 50,000 legacy tickets, at least one refund, and exactly the 2,000
    // sections created for state 3.
    if (v.RecordCount() != voucherBare || voucherBare < 50000 || agregadoBare != voucherBare
        || r.RecordCount() != reembolsoBare || reembolsoBare == 0 || ufBare != 2000 || ufSistema != 2000) {
        std::fprintf(stderr, "the program reads %d and %d rows, the bare statements %lld, %lld and %lld\n",
                     v.RecordCount(), r.RecordCount(), voucherBare, agregadoBare, reembolsoBare);
        // Leaves before any benchmark is registered, so no ratio is printed for sides that
        // disagree.
        return 1;
    }
    // The names are also the keys by which the summary asks the reporter for times, so a name
    // changed here must be changed there as well.
    const std::pair<const char*, void (*)(benchmark::State&)> bancos[] = {
        {"BM_Voucher_Sistema", BM_Voucher_Sistema},   {"BM_Voucher_Bare", BM_Voucher_Bare},
        {"BM_Voucher_Agregado", BM_Voucher_Agregado}, {"BM_Reembolso_Sistema", BM_Reembolso_Sistema},
        {"BM_Reembolso_Bare", BM_Reembolso_Bare},     {"BM_AgenciasUF_Sistema", BM_AgenciasUF_Sistema},
        {"BM_AgenciasUF_Bare", BM_AgenciasUF_Bare}};
    // Five repetitions of at least half a second each, with only their aggregates, such as mean
    // and median, reported.
    for (const auto& [nome, f] : bancos)
        benchmark::RegisterBenchmark(nome, f)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Read after the run, as the reporter collects the times while the benchmarks execute.
    const double vs = reporter.time("BM_Voucher_Sistema"), vb = reporter.time("BM_Voucher_Bare"),
                 va = reporter.time("BM_Voucher_Agregado"), rs = reporter.time("BM_Reembolso_Sistema"),
                 rb = reporter.time("BM_Reembolso_Bare");
    // Printed only if all three times are positive, which also keeps the divisions valid. The
    // second ratio puts the original statement over the variant: 300 ms against 200 ms would print
    // 1.50x, meaning the per-row sums take half as long again.
    if (vs > 0 && vb > 0 && va > 0)
        std::printf("Vouchers sold of a month (%d rows) into the statement's list: %.1f ms, %.2fx the bare statement"
                    " read to the end (goal: within 1.5x); the statement %.2fx the variant with the payment forms"
                    " pre-aggregated per sale (goal: within 2x)\n",
                    v.RecordCount(), vs, vs / vb, vb / va);
    if (rs > 0 && rb > 0)
        std::printf("Voucher refunds of a month (%d rows) into the statement's list: %.1f ms, %.2fx the bare"
                    " statement read to the end (goal: within 1.5x)\n",
                    r.RecordCount(), rs, rs / rb);
    const double us = reporter.time("BM_AgenciasUF_Sistema"), ub = reporter.time("BM_AgenciasUF_Bare");
    if (us > 0 && ub > 0)
        std::printf("The agency page's \"UF\" adding a state's 2,000 sections: %.1f ms, %.2fx the same rows read bare"
                    " and put into the list at once (goal: within 3x)\n",
                    us, us / ub);
    return 0;
}
