// The ticket-office queries over fixtures on the private server and the rows derived from them: a
// BP-e sale paid twice with its document read from the XML (with and without a default
// namespace), a refund, a cancellation without a line, excess baggage and reservations left out,
// a voucher and one issued at an excluded agency; then the derivation's rules as a table.

#include "DateTime.h"
#include "GlobusBilheteria.h"
#include "GlobusConsultas.h"
#include "GlobusDerivacao.h"
#include "GlobusOutrasReceitas.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyTestBPe.h"
#include "KyTestDb.h"
#include "KyZQuery.h"

#include <deque>

#include <gtest/gtest.h>

namespace consultasTeste {

// One connection for the whole program, opened on first use. The test that repeats each query
// relies on this, because the prepared statements belong to the connection.
SqlConnection& C()
{
    static auto c = KyTestDb::instance().connect();
    return *c;
}

void Sql(const QString& s)
{
    KyExecSQL(C(), s);
}

int Inserir(const QString& s)
{
    KyExecSQL(C(), s);
    return int(C().LastInsertId());
}

const QDate kDia(2026, 3, 10);

// Company 00001 over the whole of March 2026. An empty agency means no agency filter.
globus::TParametrosGlobus Parametros(const QString& Agencia = QString())
{
    return {QStringLiteral("00001"), Agencia, QDate(2026, 3, 1), QDate(2026, 3, 31)};
}

// One company with two agencies, a line, a BP-e ticket sold with two payments (cash and credit)
// with a second ticket in the same sale, a refund and a cancellation without a line.
struct Cenario {
    // The first four are ids of ticket rows, Alp is the id of the voucher that the queries must
    // list, and Chave is the access key of the document stored for ticket 101.
    int Passagem = 0, Segunda = 0, Devolvida = 0, Cancelada = 0, Alp = 0;
    QString Chave;

    // Wipes the database and fills it again, so only the latest scenario exists. Without the
    // namespace only the XML of the document changes; its amounts are the same, so both forms must
    // read alike.
    explicit Cenario(bool ComNamespace = true)
    {
        // The ids below are fixed, so they need an empty start. Rows are inserted parents first:
        // state, town, section, line, schedule.
        KyTestDb::instance().reset();
        Sql(QStringLiteral(
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, ICMSSaida) VALUES (91, 'MS', 'Mato Grosso do Sul', 1, 17)"));
        Sql(QStringLiteral(
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (91, 'CAMPO GRANDE', 91), (92, 'DOURADOS', 91)"));
        Sql(QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, eEmpresa) VALUES (9901, 'Juridica', 'VIAÇÃO TESTE', 1)"));
        Sql(QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9901, '00001')"));
        Sql(QStringLiteral(
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
            " (9910, '0010', 'AGÊNCIA CENTRAL', 'Agência', 91), (9911, '0011', 'AGÊNCIA NORTE', 'Agência', 91),"
            " (9920, '0208', 'CAMPO GRANDE', 'Rodoviária', 91), (9921, '0346', 'DOURADOS', 'Rodoviária', 92),"
            " (9999, '9999', 'INTERNET', 'Agência', 91)"));
        Sql(QStringLiteral(
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo)"
            " VALUES (9930, '00101', 9901, 9920, 9921, '2')"));
        // The outward 08:00 departure carries service 1234. The tickets and the voucher's trip
        // leave at that time, which is how the queries come to read that service code.
        Sql(QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, CodigoServico) VALUES"
                           " (9931, 9930, 'Ida', '08:00', 1234)"));
        // Each ticket costs 25,00 of fare, 2,00 of insurance and 3,00 of toll, 30,00 in all. A
        // null Linha is written as an unquoted NULL, which is how the ticket without a line is
        // made.
        const auto bilhete = [](int Id, const char* Numero, const char* Sit, const char* Tipo, const char* Modelo,
                                const char* Linha, const char* Agencia) {
            // The values fill %2 to %7 in the order model, number, agency, line, type, situation,
            // which is not the order of the lambda's parameters. The doubled quote in the
            // passenger's name is the SQL form of a single one.
            return QStringLiteral(
                       "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt,"
                       " CodLin, CodOrig, CodDes, Sentido, Venda, Hora, Viagem, Saida, HorInic, HorPart,"
                       " Poltrona, TipLin, TipoBilh, Tarifa, Seguro, Pedagio, TaxaEmb, Balsa, NomePass, SitBilh)"
                       " VALUES (%1, '00001', '00001', '%2', '1', '%3', '%4', %5, '0208', '0346', '1',"
                       " '2026-03-10', '09:15', '2026-03-12', '2026-03-12', '08:00', '08:00', '12', '2',"
                       " '%6', 25.00, 2.00, 3.00, 0, 0, 'Maria D''Ávila', '%7')")
                .arg(Id)
                .arg(QLatin1String(Modelo), QLatin1String(Numero), QLatin1String(Agencia),
                     Linha ? QStringLiteral("'%1'").arg(QLatin1String(Linha)) : QStringLiteral("NULL"),
                     QLatin1String(Tipo), QLatin1String(Sit));
        };
        Passagem = 9941;
        // 101 and 102 are plain sales at agency 0010. Each of the others differs in what some
        // query must notice: 103 is refunded and from agency 0011, 104 is cancelled and has no
        // line, 105 has type 13 and 106 has the model RESERVA.
        Sql(bilhete(9941, "0000000101", "N", "01", "BPE", "00101", "0010"));
        Sql(bilhete(9942, "0000000102", "N", "01", "BPE", "00101", "0010"));
        Sql(bilhete(9943, "0000000103", "D", "01", "BPE", "00101", "0011"));
        Sql(bilhete(9944, "0000000104", "C", "01", "BPE", nullptr, "0010"));
        Sql(bilhete(9945, "0000000105", "N", "13", "BPE", "00101", "0010"));
        Sql(bilhete(9946, "0000000106", "N", "01", "RESERVA", "00101", "0010"));
        Segunda = 9942;
        Devolvida = 9943;
        Cancelada = 9944;
        // Only ticket 101 has a discount: 30,00 less 5,00 leaves the 25,00 it pays, while 102 pays
        // the full 30,00.
        Sql(QStringLiteral(
            "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"
            " VALUES (1, '00001', 'BPE', '1', '0000000101', 'Cupom', 5.00)"));
        // One sale of tickets 101 and 102 (30,00 + 25,00 = 55,00), paid 40,00 cash and 15,00 credit.
        Sql(QStringLiteral(
            "INSERT INTO Venda (Id, Tipo, Confirmada, DataOperacao) VALUES (9950, 'Passagem', 1, '2026-03-10'),"
            " (9951, 'Passagem', 1, '2026-03-09'), (9952, 'Passagem', 1, '2026-03-09')"));
        // The document's amounts are in cents and match ticket 101: 2500 + 200 + 300 - 500 = 2500,
        // the 25,00 paid.
        KyBPeDocumentoTeste doc;
        doc.Emissao = QDateTime(kDia, QTime(9, 15));
        doc.Embarque = QDateTime(QDate(2026, 3, 12), QTime(8, 0));
        doc.Tarifa = 2500;
        doc.Seguro = 200;
        doc.Pedagio = 300;
        doc.Desconto = 500;
        doc.TipoDesconto = QStringLiteral("02");
        // Replaces the whole message with a short one without xmlns that has only the elements the
        // queries read, with the same amounts as above.
        if (!ComNamespace) {
            doc.Mensagem =
                QStringLiteral("<BPe><infBPe><ide><cBP>12345678</cBP><cDV>7</cDV><modal>1</modal>"
                               "<tpEmis>1</tpEmis><tpBPe>0</tpBPe></ide><infValorBPe><vBP>30.00</vBP>"
                               "<vDesconto>5.00</vDesconto><vPgto>25.00</vPgto><tpDesconto>02</tpDesconto>"
                               "</infValorBPe><imp><ICMS><ICMS00><CST>00</CST><vBC>25.00</vBC>"
                               "<pICMS>17.00</pICMS><vICMS>4.25</vICMS></ICMS00></ICMS></imp></infBPe></BPe>");
        }
        // The document has to be complete by now: what is stored, and the key that comes back, are
        // taken from doc as it stands.
        const KyBPeGravado g = KyBPeGravarDocumento(C(), doc);
        Chave = g.Chave;
        // Tickets 101 and 102 share sale 9950, which gives a count of two tickets and a total of
        // 55,00. Only 101 gets a key, so 102 stands for a ticket without a document.
        Sql(QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id, Protocolo, ChaveAcesso) VALUES"
                           " (9950, 9941, '150260000000001', '%1'), (9950, 9942, NULL, NULL),"
                           " (9951, 9943, NULL, NULL), (9952, 9944, NULL, NULL), (9951, 9945, NULL, NULL),"
                           " (9951, 9946, NULL, NULL)")
                .arg(Chave));
        // The reset database may already have these payment plans, so an existing one only gets
        // the description the tests expect.
        Sql(QStringLiteral("INSERT INTO PlanoPagto (Id, Descricao) VALUES (10, 'DINHEIRO'), (11, 'CARTÃO DE CRÉDITO')"
                           " ON DUPLICATE KEY UPDATE Descricao = VALUES(Descricao)"));
        Sql(QStringLiteral(
            "INSERT INTO PlanoAcerto (Id, PlanoPagto_Id, Valor) VALUES (9961, 10, 40.00), (9962, 11, 15.00)"));
        // Only sale 9950 gets payments. Tickets 103 and 104 belong to sales without any, and the
        // queries read those as cash, "DH".
        Sql(QStringLiteral(
            "INSERT INTO VendaPlanoAcerto (Venda_Id, PlanoAcerto_Id) VALUES (9950, 9961), (9950, 9962)"));
        // Tied to the 15,00 payment only, this card gives ticket 101 its two instalments and its
        // card number.
        Sql(QStringLiteral(
            "INSERT INTO AcertoTEF (Id, NumeroCartao, TipoCartao, QtdParcela, CodigoAutorizacao, NSU,"
            " Estabelecimento, Valor) VALUES (9971, '4111 1111 1111 1234', 1, 2, 'AUT01', 'NSU01', 'EST01', 15.00)"));
        Sql(QStringLiteral("INSERT INTO PlanoAcertoTEF (PlanoAcerto_Id, AcertoTEF_Id) VALUES (9962, 9971)"));
        // The refund of 103 (confirmed) and the cancellation of 104.
        Sql(QStringLiteral(
            "INSERT INTO DevolucaoPassagem (Id, DataOperacao, Confirmada) VALUES (9981, '2026-03-11', 1),"
            " (9982, '2026-03-11', 0)"));
        // Refund 9982 is not confirmed and points to ticket 102, so a query that forgot to test
        // the confirmation would list 102 as refunded.
        Sql(QStringLiteral("INSERT INTO DevolucaoPassagemItem (DevolucaoPassagem_Id, MVDQA50_Id) VALUES (9981, 9943),"
                           " (9982, 9942)"));
        // Late in the evening of the period's last day: a limit compared with midnight of 31/03
        // would lose this cancellation.
        Sql(QStringLiteral(
            "INSERT INTO PassagemCancelamento (MVDQA50_Id, DataHoraRegistro) VALUES (9944, '2026-03-31 23:10')"));
        // A confirmed voucher of two payments at agency 0010, and one whose ticket was issued at 9999.
        Sql(QStringLiteral(
            "INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida) VALUES (9990, 9931, '2026-03-15', '08:00')"));
        Alp = Inserir(
            QStringLiteral("INSERT INTO Alp (Id, Numero, Tipo, Confirmada, DataOperacao, DataRegistro, HoraRegistro,"
                           " Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino) VALUES"
                           " (9991, 555, 'Agência', 1, '2026-03-10', '2026-03-10', '10:00', 9910, 9911),"
                           " (9992, 556, 'Agência', 1, '2026-03-10', '2026-03-10', '10:00', 9910, 9911)"));
        Alp = 9991;
        Sql(QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id, Tarifa, Seguro, TaxaEmbarque, Seccionamento_Id_Origem,"
                           " Seccionamento_Id_Destino, Viagem_Id) VALUES (9993, 9991, 50.00, 0, 0, 9920, 9921, 9990),"
                           " (9994, 9992, 50.00, 0, 0, 9920, 9921, 9990)"));
        // In the voucher's row, plan 10 reads back as DH and plan 14 as CC, with the amounts in
        // the same order: "30,00;20,00".
        Sql(QStringLiteral(
            "INSERT INTO PlanoAcerto (Id, PlanoPagto_Id, Valor) VALUES (9963, 10, 30.00), (9964, 14, 20.00)"));
        Sql(QStringLiteral("INSERT INTO AlpPlanoAcerto (ALP_Id, PlanoAcerto_Id) VALUES (9991, 9963), (9991, 9964)"));
        // Voucher 9992 is confirmed like the other and differs only by this ticket, issued at
        // 9999, one of the agencies the settings exclude.
        Sql(bilhete(9947, "0000000107", "N", "03", "VOUCHER", "00101", "9999"));
        Sql(QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (9994, 9947)"));
    }
};

// Runs one query and gives the chosen fields of each row as text, in the query's own order, so the
// tests compare both the values and the order.
std::vector<QStringList> Linhas(globus::TConsultaGlobus Consulta, const QStringList& Campos,
                                const globus::TParametrosGlobus& P = Parametros())
{
    const auto q = globus::AbrirConsultaGlobus(C(), Consulta, P, {});
    std::vector<QStringList> r;
    for (; !q->Eof(); q->Next()) {
        QStringList l;
        for (const QString& c : Campos)
            l.append(q->FieldByName(c).AsString());
        r.push_back(l);
    }
    return r;
}

// Checks that the query gives one row per ticket, with the sale's payments joined by semicolons on
// that row instead of one row per payment.
TEST(ConsultasGlobus, TicketsQueryGroupsPaymentsAndLeavesOutBaggageAndReservations)
{
    Cenario c;
    const auto l = Linhas(globus::TConsultaGlobus::Passagens,
                          {"Bilhete_Numero", "Bilhete_Situacao", "FormaPagamento", "ValorAcerto", "ValorTotal",
                           "ValorPagoTarifa", "QtdBilhetes", "Servico_Codigo", "DescontoCheio", "Linha_Tipo",
                           "SeccEmitente_UF", "Parcelas", "NumeroCartao"});
    // 101 and 102 sold; 103 refunded and 104 cancelled are still listed as sold ("NORMAL" for
    // the refund); 105 excess baggage and the reservation are not.
    ASSERT_EQ(l.size(), 4u);
    // 55 is the total of the whole sale and 25 is this ticket's part of it; the derivation later
    // uses the two to split the payments.
    EXPECT_EQ(l[0], (QStringList{"0000000101", "NORMAL", "DH;CC", "40,00;15,00", "55", "25", "2", "1234", "5", "2",
                                 "MS", "2", "4111 1111 1111 1234"}));
    // The second ticket shows the same full payments as the first: the query repeats the sale's
    // amounts and does not divide them.
    EXPECT_EQ(l[1].mid(0, 4), (QStringList{"0000000102", "NORMAL", "DH;CC", "40,00;15,00"}));
    // In sale date, agency and number order.
    EXPECT_EQ(l[2].mid(0, 2), (QStringList{"0000000104", "CANCELADA"}));
    // 103 was issued at agency 0011, so it comes after 104 of agency 0010 in spite of its lower
    // number.
    EXPECT_EQ(l[3].mid(0, 3), (QStringList{"0000000103", "NORMAL", "DH"}));
    // An agency keeps its own tickets only.
    EXPECT_EQ(Linhas(globus::TConsultaGlobus::Passagens, {"Bilhete_Numero"}, Parametros("0011")),
              (std::vector<QStringList>{{"0000000103"}}));
}

// Reads the same amounts from the stored XML in both forms, so a path that depends on the
// namespace would fail in one of the two rounds.
TEST(ConsultasGlobus, BPeValuesReadFromTheStoredXmlWithOrWithoutNamespace)
{
    for (bool ns : {true, false}) {
        Cenario c(ns);
        const auto l = Linhas(globus::TConsultaGlobus::Passagens,
                              {"BPeValorBruto", "BPeValorDesconto", "BPeValorPago", "BPeICMSBaseCalculo",
                               "BPeICMSAliquota", "BPeICMS_CST", "BPeTipoDesconto", "BPeTipoDescontoDescricao",
                               "BPeChaveAcesso", "BPeProtocolo", "BPeDVChaveAcesso"});
        ASSERT_FALSE(l.empty());
        // Gross 30 less discount 5 gives the 25 paid. Codes keep their zeros because they are read
        // as text, and type "02" gets its description.
        EXPECT_EQ(l[0].mid(0, 8), (QStringList{"30", "5", "25", "25", "17", "00", "02", "Idoso"}))
            << (ns ? "with namespace" : "without");
        EXPECT_EQ(l[0][8], c.Chave);
        EXPECT_EQ(l[0][9], QStringLiteral("150260000000001"));
        // The message without a namespace has a fixed check digit of 7, which need not be the last
        // digit of the key, so the digit is compared only here.
        if (ns) {
            EXPECT_EQ(l[0][10], c.Chave.right(1));
        }
        // A ticket without a document reads zeros and empty texts.
        const auto semDocumento = Linhas(globus::TConsultaGlobus::Passagens, {"BPeValorPago", "BPeICMS_CST"});
        ASSERT_GE(semDocumento.size(), 2u);
        // The second row is ticket 102, whose sale item has no key: the amount reads zero and the
        // tax code reads empty.
        EXPECT_EQ(semDocumento[1], (QStringList{"0", ""}));
    }
}

// The fine is taken on the fare alone: 5% of 25,00 is 1,25, whereas 5% of the 30,00 total would be
// 1,50.
TEST(ConsultasGlobus, RefundsCancellationsAndVouchers)
{
    Cenario c;
    // Only the confirmed refund, with its situation and its 5% fine; the cancellation at 23:10 of
    // the period's last day, without a line.
    EXPECT_EQ(Linhas(globus::TConsultaGlobus::Devolucoes, {"Bilhete_Numero", "Bilhete_Situacao", "MultaDevolucao"}),
              (std::vector<QStringList>{{"0000000103", "DEVOLVIDA", "1,25"}}));
    // The query leaves the line empty. The code 99999 that stands for it is put in later, by the
    // derivation.
    EXPECT_EQ(Linhas(globus::TConsultaGlobus::Cancelamentos, {"Bilhete_Numero", "Bilhete_Situacao", "Linha_Codigo"}),
              (std::vector<QStringList>{{"0000000104", "CANCELADA", ""}}));
    // The voucher issued at 9999 is left out.
    EXPECT_EQ(
        Linhas(globus::TConsultaGlobus::Alps,
               {"ALP_id", "FormaPagamento", "ValorAcerto", "ValorAcertoAlp", "Empresa_Codigo", "Servico_Codigo",
                "SeccOrigem_Codigo", "Bilhete_Situacao"}),
        (std::vector<QStringList>{{"9991", "DH;CC", "30,00;20,00", "30,00;20,00", "00001", "1234", "0208", "NORMAL"}}));
    // Without a refund row the voucher is not listed; the insert below makes the same voucher
    // appear, with its situation changed.
    EXPECT_TRUE(Linhas(globus::TConsultaGlobus::DevolucoesAlp, {"ALP_id"}).empty());
    Sql(QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id, DataRegistro) VALUES (9991, '2026-03-20')"));
    EXPECT_EQ(Linhas(globus::TConsultaGlobus::DevolucoesAlp, {"ALP_id", "Bilhete_Situacao", "Bilhete_Descricao"}),
              (std::vector<QStringList>{{"9991", "DEVOLVIDA", "ALP"}}));
}

// Each statement runs again on the connection that keeps it prepared, as the wizard's every
// return to the preview does, with the same rows.
TEST(ConsultasGlobus, EachQueryRunsAgainOnItsPreparedStatement)
{
    Cenario c;
    for (auto consulta : {globus::TConsultaGlobus::Passagens, globus::TConsultaGlobus::Devolucoes,
                          globus::TConsultaGlobus::Cancelamentos, globus::TConsultaGlobus::Alps,
                          globus::TConsultaGlobus::DevolucoesAlp}) {
        // The first run prepares the statement and gives the rows to compare with; the two runs
        // below must repeat them. Dates, amounts and joined texts are chosen so that a value left
        // over from an earlier run would show.
        const auto primeira = Linhas(consulta, {"DataVenda", "ValorPagoTarifa", "FormaPagamento", "ValorAcerto"});
        for (int vez = 0; vez < 2; ++vez)
            EXPECT_EQ(Linhas(consulta, {"DataVenda", "ValorPagoTarifa", "FormaPagamento", "ValorAcerto"}), primeira)
                << int(consulta);
    }
}

// The settings replace the values shipped; an installation without them keeps those.
TEST(ConsultasGlobus, SettingsReplaceTheShippedValues)
{
    KyTestDb::instance().reset();
    // With no settings stored, the values are those the program carries.
    globus::TConfiguracaoGlobus c = globus::CarregarConfiguracaoGlobus(C());
    EXPECT_EQ(c.AgenciasSemAlp, (QStringList{"9999", "9993"}));
    EXPECT_EQ(c.LinhaCancelada, QStringLiteral("99999"));
    // Two settings are stored: a list, whose items are separated by a semicolon and lose their
    // blanks, and a single code.
    Sql(QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('GlobusAgenciasPagamentoPD', '9990; 9991'),"
                       " ('GlobusOrigemCancelada', '0100')"));
    // Loaded again because c was filled before the settings existed. DestinoCancelada has no
    // setting and keeps its own value, so each setting is replaced separately.
    c = globus::CarregarConfiguracaoGlobus(C());
    EXPECT_EQ(c.AgenciasPD, (QStringList{"9990", "9991"}));
    EXPECT_EQ(c.OrigemCancelada, QStringLiteral("0100"));
    EXPECT_EQ(c.DestinoCancelada, QStringLiteral("0346"));
}

// The database's own routines give what the queries read for the same ticket.
TEST(ConsultasGlobus, RoutinesGiveWhatTheQueriesRead)
{
    Cenario c;
    const auto v = [](const char* Sql) { return KyScalar(C(), QString::fromUtf8(Sql)).toString(); };
    EXPECT_EQ(v("SELECT Func_HorarioServico(9930, 'Ida', '2026-03-12', '08:00')"), QStringLiteral("1234"));
    // There is no return schedule at 08:00, so the routine gives an empty text instead of the
    // outward service.
    EXPECT_EQ(v("SELECT Func_HorarioServico(9930, 'Volta', '2026-03-12', '08:00')"), QString());
    EXPECT_EQ(v("SELECT Func_VendaFormaPagamento('00001', 'BPE', '1', '0000000101')"), QStringLiteral("DH;CC"));
    // This sale has no payment rows, and the routine answers cash, as the tickets query does.
    EXPECT_EQ(v("SELECT Func_VendaFormaPagamento('00001', 'BPE', '1', '0000000103')"), QStringLiteral("DH"));
    for (int vez = 0; vez < 2; ++vez)
        EXPECT_EQ(v("SELECT Func_VendaValorTotal('00001', 'BPE', '1', '0000000101', 9950)"), QStringLiteral("55"));
    // The routine packs the payments into one text, which LerRateioPagamento takes apart again, so
    // writer and reader are checked together.
    const auto pagamentos =
        globus::LerRateioPagamento(v("SELECT Func_ConsRateioPagamentoPassagem(9941)"), QStringLiteral("101"));
    ASSERT_EQ(pagamentos.size(), 2u);
    // The amount is the sale's whole card payment, not the 6,82 that falls to ticket 101 in the
    // derived rows.
    EXPECT_EQ(pagamentos[1].Valor, QStringLiteral("15,00"));
    EXPECT_EQ(pagamentos[1].Tipo, QStringLiteral("CARTÃO DE CRÉDITO"));
    // With no payments there is nothing to divide: this routine stays empty, unlike the one that
    // answers "DH" for the same ticket.
    EXPECT_EQ(v("SELECT Func_ConsRateioPagamentoPassagem(9943)"), QString());
}

// Runs the whole load, from the queries to the derived rows, and checks the progress captions as
// well as the order and content of the rows.
TEST(DerivacaoGlobus, PassesGiveTheRowsInIndexOrder)
{
    Cenario c;
    TKyClientDataSet dados;
    QStringList legendas;
    // Both kinds of caption go into one list, so it shows the order in which the passes wait and
    // process. Aguardado is left empty, and Passo answers true at each step, letting the passes
    // run to their end.
    const globus::TAcompanhamentoGlobus acompanhamento{.Aguardar = [&](const QString& m) { legendas.append(m); },
                                                       .Aguardado = {},
                                                       .Processar = [&](const QString& t, int) { legendas.append(t); },
                                                       .Passo = [] { return true; }};
    const int n =
        globus::CarregarPassagens(C(), Parametros(), dados, globus::CarregarOpcoesDerivacao(C()), acompanhamento);
    EXPECT_EQ(legendas.mid(0, 6),
              (QStringList{"Aguarde enquanto o sistema busca os dados...", "Processando passagens",
                           "Aguarde enquanto o sistema busca as devoluções...", "Processando devoluções",
                           "Aguarde enquanto o sistema busca os cancelamentos...", "Processando cancelamentos"}));
    // Stops the test here if no caption came, since last() must not be called on an empty list.
    ASSERT_FALSE(legendas.isEmpty());
    EXPECT_EQ(legendas.last(), QStringLiteral("Processando ALPs"));
    // Four tickets as sold, one refund, one cancellation and one voucher. Tickets 103 and 104
    // therefore appear twice, once as sold and once as what became of them.
    ASSERT_EQ(n, 7);
    // Each payment takes 14 characters of the amount and 3 of the percentage, joined without a
    // separator. Ticket 101 gets 40,00 x 25/55 = 18,18 and 15,00 x 25/55 = 6,82, which add up to
    // its 25,00. The percentage is shared equally between the payments, so two of them give
    // "050050".
    QStringList ordem;
    for (dados.First(); !dados.Eof(); dados.Next())
        ordem.append(dados.FieldByName("Tipo").AsString() + QLatin1Char(' ')
                     + dados.FieldByName("Bilhete_Numero").AsString() + QLatin1Char(' ')
                     + dados.FieldByName("Bilhete_Situacao").AsString() + QLatin1Char(' ')
                     + dados.FieldByName("FormaPagamento").AsString() + QLatin1Char(' ')
                     + dados.FieldByName("ValorAcerto").AsString() + QLatin1Char(' ')
                     + dados.FieldByName("Percentual").AsString() + QLatin1Char(' ')
                     + dados.FieldByName("Linha_Codigo").AsString());
    // The sold and refunded 103 keep their ranks; the voucher (no rank) sorts first of its time;
    // the sale's tickets split both payments by their share (25,00 of 55,00 is 45,45%).
    EXPECT_EQ(ordem, (QStringList{
                         "Passagem 0000000101 Normal DHCC 00000000018,1800000000006,82 050050 00101",
                         "Passagem 0000000102 Normal DHCC 00000000021,8200000000008,18 050050 00101",
                         "Passagem 0000000103 Normal DH 00000000030,00 100 00101",
                         "Passagem 0000000103 DEVOLVIDA DH 00000000030,00 100 00101",
                         "Passagem 0000000104 Normal DH 00000000030,00 100 ",
                         "Passagem 0000000104 CANCELADA DH 00000000030,00 100 99999",
                         "ALP 0000000000 NORMAL DHCC 00000000030,0000000000020,00 050050 00101",
                     }));
}

} // namespace consultasTeste

namespace derivacaoTeste {

using Valores = std::vector<std::pair<const char*, Variant>>;

// The raw value counts ten-thousandths, so cents are multiplied by 100: R(3000) is 300000 raw, or
// 30,00.
Currency R(std::int64_t Centavos)
{
    return Currency::fromRaw(Centavos * 100);
}

// A query row of the ticket queries' columns (the working row's, and the query's own), with a
// single cash ticket's values unless the case says.
void Consulta(TKyClientDataSet& Q, const Valores& V)
{
    // The working row supplies the fields, so a field added there is also in the query row built
    // here.
    TKyClientDataSet modelo;
    globus::CriarDadosBilheteria(modelo);
    // The field list holds plain pointers to these names. A deque does not move its elements when
    // one is added at the end, and being static it outlives this call, so the pointers stay valid.
    static std::deque<QByteArray> nomes;
    std::vector<TKyCampoMemoria> campos;
    for (int i = 0; i < modelo.FieldCount(); ++i) {
        const Field& f = modelo.FieldAt(i);
        nomes.push_back(f.FieldName().toUtf8());
        // Fields that have a size are widened to 60, because a query's text, such as two amounts
        // joined by a semicolon, can be longer than the derived field. Types without a size keep
        // 0.
        campos.push_back({nomes.back().constData(), f.DataType(), f.Size() ? 60 : 0});
    }
    // Columns the derivation reads from the query but does not write to its own row, so the model
    // does not have them.
    for (const char* extra : {"Passagem_Id", "Alp_Id", "AgenciaEmitenteAlp", "QtdBilhetes", "ValorTotal"})
        campos.push_back({extra, std::string_view(extra) == "ValorTotal" ? ftCurrency : ftString, 60});
    Q.Criar(campos);
    Q.Append();
    const Valores base{{"Passagem_Id", "77"},
                       {"Empresa_Codigo", "00001"},
                       {"Modelo_Codigo", "BPE"},
                       {"Serie_Codigo", "1"},
                       {"Bilhete_Numero", "0000000501"},
                       {"Bilhete_Tipo", "01"},
                       {"Bilhete_Descricao", "Normal"},
                       {"DataVenda", TDateTime::fromDate(2026, 3, 10)},
                       {"HoraVenda", TDateTime::fromTime(9, 0)},
                       {"FormaPagamento", "DH"},
                       {"ValorAcerto", "50,00"},
                       {"Parcelas", "1"},
                       {"QtdBilhetes", "1"},
                       {"ValorPagoTarifa", R(3000)},
                       {"ValorTotal", R(3000)},
                       {"Linha_Codigo", "00101"},
                       {"Passageiro_Nome", "JOSÉ"}};
    // The base values go first and the case's after them, so a case can replace a field, or empty
    // it with Variant().
    for (const Valores* lista : {&base, &V})
        for (const auto& [campo, valor] : *lista)
            Q.FieldByName(QLatin1String(campo)).setValue(valor);
    Q.Post();
}

// A case lists only what differs from the single cash ticket of Consulta. Passe names the pass and
// goes to IncluirPassagens as it is.
struct Caso {
    const char* Nome;
    Valores Consulta;
    const char* Passe;
    // FormaPagamento, ValorAcerto, Percentual, Parcelas, then the field and value a case checks.
    QStringList Esperado;
    // Left null when the case checks only the four values of Esperado.
    const char* Campo = nullptr;
    const char* Valor = nullptr;
};

TEST(DerivacaoGlobus, RulesOfOneRowAsATable)
{
    // In the first case the plan says 50,00 but the ticket paid 30,00, and 30,00 is what comes
    // out. In the second, 30,00 of 120,00 is a quarter, so 80,00 and 40,00 give 20,00 and 10,00.
    // With nothing paid, the two payments become one in cash, written as 14 zeros without a comma.
    // The courtesy adds its discount back: 20,00 + 5,00 = 25.
    const std::vector<Caso> casos{
        {"one ticket paid once: its own amount, not the plan's",
         {},
         "passagens",
         {"DH", "00000000030,00", "100", "01"},
         "Ordem",
         "1"},
        {"several tickets, two payments: the share of each",
         {{"FormaPagamento", "DH;CC"}, {"ValorAcerto", "80,00;40,00"}, {"QtdBilhetes", "3"}, {"ValorTotal", R(12000)}},
         "passagens",
         {"DHCC", "00000000020,0000000000010,00", "050050", "01"}},
        {"card with instalments",
         {{"FormaPagamento", "CC"}, {"Parcelas", "3"}, {"ValorAcerto", "30,00"}},
         "passagens",
         {"CC", "00000000030,00", "100", "03"}},
        {"confirmation ticket",
         {{"Bilhete_Tipo", "07"}, {"FormaPagamento", "CC"}, {"QtdBilhetes", Variant()}},
         "passagens",
         {"DH", "00000000030,00", "100", "01"}},
        {"requisition: the name without line breaks",
         {{"Bilhete_Tipo", "02"}, {"Passageiro_Nome", " ANA\r\nLUZ "}},
         "passagens",
         {"RQ", "00000000030,00", "100", "01"},
         "Passageiro_Nome",
         "ANALUZ"},
        {"voucher of a PD agency",
         {{"AgenciaEmitenteAlp", "9996"}},
         "passagens",
         {"PD", "00000000030,00", "100", "01"}},
        {"voucher-model ticket of an ALP sale",
         {{"Modelo_Codigo", "VOUCHER"}, {"Bilhete_Descricao", "ALP"}, {"Alp_Id", "4321\r\n"}},
         "passagens",
         {"IM", "00000000030,00", "100", "01"},
         "Requisitada_Numero",
         "4321"},
        {"voucher-model ticket keeps no number and its id as system number",
         {{"Modelo_Codigo", "VOUCHER"}},
         "passagens",
         {"DH", "00000000030,00", "100", "01"},
         "NumeroSistema",
         "77"},
        {"nothing paid, whatever the payments",
         {{"ValorPagoTarifa", R(0)}, {"FormaPagamento", "CC;CD"}, {"ValorAcerto", "10,00;5,00"}, {"QtdBilhetes", "2"}},
         "passagens",
         {"DH", "00000000000000", "100", "01"}},
        {"cancelled without a line",
         {{"Bilhete_Situacao", "CANCELADA"}, {"Linha_Codigo", Variant()}},
         "cancelamentos",
         {"DH", "00000000030,00", "100", "01"},
         "SeccDestino_Codigo",
         "0346"},
        {"refund keeps its situation and rank 2",
         {{"Bilhete_Situacao", "DEVOLVIDA"}},
         "devoluções",
         {"DH", "00000000030,00", "100", "01"},
         "Ordem",
         "2"},
        {"free pass without AIDF takes the company's",
         {{"Bilhete_Tipo", "05"}, {"Empresa_Codigo", "00016"}},
         "passagens",
         {"DH", "00000000030,00", "100", "01"},
         "NumeroAIDF",
         "05"},
        {"free pass of a company without default",
         {{"Bilhete_Tipo", "05"}, {"Empresa_Codigo", "00099"}},
         "passagens",
         {"DH", "00000000030,00", "100", "01"},
         "NumeroAIDF",
         ""},
        {"courtesy: gross BP-e value with its discount",
         {{"Bilhete_Tipo", "17"}, {"BPeValorBruto", R(2000)}, {"BPeValorDesconto", R(500)}},
         "passagens",
         {"DH", "00000000030,00", "100", "01"},
         "BPeValorBruto",
         "25"},
    };
    // The options are the defaults, not those of the database: with them 9996 counts as a PD
    // agency and 0346 is the destination of a cancelled ticket.
    globus::TOpcoesDerivacao opcoes;
    // Only company 00016 gets a number here, so the free pass of 00099 must come out with the
    // field empty.
    opcoes.AIDFEmpresas = {{QStringLiteral("00016"), QStringLiteral("05")}};
    for (const Caso& c : casos) {
        // New datasets for each case, so no row or value passes from one to the next.
        TKyClientDataSet q, d;
        Consulta(q, c.Consulta);
        globus::CriarDadosBilheteria(d);
        globus::IncluirPassagens(q, QString::fromUtf8(c.Passe), d, opcoes);
        // Stops at the first case without exactly one row, because the fields read below would not
        // belong to it. The case's name goes with each failure, as they all share these lines.
        ASSERT_EQ(d.RecordCount(), 1) << c.Nome;
        d.First();
        EXPECT_EQ((QStringList{d.FieldByName("FormaPagamento").AsString(), d.FieldByName("ValorAcerto").AsString(),
                               d.FieldByName("Percentual").AsString(), d.FieldByName("Parcelas").AsString()}),
                  c.Esperado)
            << c.Nome;
        if (c.Campo) {
            EXPECT_EQ(d.FieldByName(QLatin1String(c.Campo)).AsString(), QString::fromUtf8(c.Valor)) << c.Nome;
        }
    }
    // A split that reads more payment codes than values stops naming the ticket, and appends nothing.
    TKyClientDataSet q, d;
    // Two tickets make the amounts be split, and the split needs one value for each payment code;
    // here there are three codes and two values.
    Consulta(q, {{"FormaPagamento", "DH;CC;CD"}, {"ValorAcerto", "10,00;5,00"}, {"QtdBilhetes", "2"}});
    globus::CriarDadosBilheteria(d);
    try {
        globus::IncluirPassagens(q, QStringLiteral("passagens"), d, opcoes);
        // Reached only if the call did not raise, which would mean the mismatch went by unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        // The message carries the ticket's full key and both counts, so the user can find the sale
        // among all those of the period.
        EXPECT_EQ(e.message(), QStringLiteral("O pagamento da passagem empresa 00001, modelo BPE, série 1, número "
                                              "0000000501 tem 3 formas de pagamento e 2 valor(es)."));
    }
}

} // namespace derivacaoTeste
