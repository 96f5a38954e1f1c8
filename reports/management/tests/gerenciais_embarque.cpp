// The electronic boarding tickets and the travel-insurance sales: sold, cancelled and both (sold
// first), a registration at the last instant of the final day included and the next day's left
// out, the tele-sale's issuing agency, the filters of the page and of the lists; the insurance's
// kind of trip, its linked ticket and certificate or their stand-ins, a policy cancelled twice
// listed once; the forms' checks, the line locking the company and authority, the empty result.

#include "DataModule.h"
#include "EmbarqueSeguroViagem.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGridFooter.h"
#include "KyDmTeste.h"
#include "KyExtCtrls.h"
#include "KyFormTest.h"
#include "KyJvWizard.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "uDemoVendaSeguroViagem.h"
#include "uPaginaGrupoLinha.h"
#include "uRelTicketEmbarqueEletronico.h"

#include <gtest/gtest.h>

namespace testes_embarque {

using kyforms::Erro;
using S = TParametrosEmbarqueSeguro::Situacao;

// Goes through DmDeTeste instead of the DM global, so the helpers write and read on the connection
// of the test data module.
SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

// Each test starts from the same small base of agencies, lines and people and adds its own
// tickets. Passagem and Embarque write rows, Carregar runs the report's statement into a list as
// the caller of the report would, and Coluna turns that list into text that can be compared whole.
class EmbarqueSeguro : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void TearDown() override { kyforms::LiberarForms(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        // The reset has to come before the inserts: they use fixed ids, which would collide with
        // the rows left by the previous test.
        KyTestDb::instance().reset();
        // Parents are inserted before the rows that refer to them. Joinville and Blumenau share a
        // state and Torres is in another, which makes municipal, intermunicipal and interstate
        // trips possible. Blumenau is the only agency with a pole, so the others have no CEEM.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'SC', 'SANTA CATARINA', 1), (2, 'RS', 'RIO GRANDE "
            "DO SUL', 1)",
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'JOINVILLE', 1), (2, 'BLUMENAU', 1), (3, 'TORRES', 2)",
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
            " (1, '0001', 'Joinville Centro', 'Agência', 1), (2, '0002', 'Blumenau', 'Agência', 2),"
            " (3, '0003', 'Torres', 'Agência', 3), (4, '0004', 'Joinville Norte', 'Agência', 1)",
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (1, 'Juridica', 'Viação Litoral', 'LITORAL'),"
            " (5, 'Fisica', 'MARIA AGENTE', 'MARIA')",
            "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (1, '00001')",
            "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (5, 'F5', '000005')",
            "INSERT INTO PoderConcedente (Id, Descricao) VALUES (1, 'Ans'), (2, 'Deter')",
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id, Tipo,"
            " PoderConcedente_Id) VALUES (1, '00100', 1, 1, 3, 'Rodoviário', 1), (2, '00200', 1, 1, 2, 'Rodoviário', "
            "2)",
            "INSERT INTO CEEM (Id, Codigo, Descricao) VALUES (1, 1, 'CEEM NORTE'), (2, 2, 'CEEM LESTE')",
            "INSERT INTO Polo (Id, Descricao, CEEM_Id) VALUES (1, 'POLO A', 1), (2, 'POLO B', 2)",
            "INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (1, 2)",
            "INSERT INTO Embarque_Eletronico.Tipo_Tarifa (Id, Nome) VALUES (1, 'Taxa de embarque')",
            "INSERT INTO Embarque_Eletronico.Taxa (Id, Id_Tipo_Tarifa, Valor) VALUES (1, 1, 4.50)",
        });
    }

    // A ticket of line Linha from Origem to Destino issued at Emissor; its id.
    static int Passagem(const char* Bilhete, const char* Emissor, const char* Linha = "00100",
                        const char* Origem = "0001", const char* Destino = "0003", const char* Tipo = "01",
                        const char* Agencia = nullptr, const char* Sit = "N", const char* Hora = "10:30")
    {
        // Model and series are stored padded with blanks on the left, and the tests expect them
        // back trimmed. Origem and Destino each fill two columns, so boarding and landing points
        // equal the ends of the section. The operator '000005' is the CodigoZVD of the employee in
        // the base data. Agencia stays null unless the caller names one, as for a tele-sale.
        KyExecSQL(C(), QStringLiteral(R"(INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt,
            Agencia, CodLin, CodOrig, CodDes, CodEmb, Desemb, Sentido, Venda, Hora, TipoBilh, SitBilh, Operador)
            VALUES ('00001', '00001', LPAD('BPE', 10, ' '), LPAD('1', 5, ' '), :Bilhete, :Emissor, :Agencia, :Linha,
                    :Origem, :Destino, :Origem, :Destino, '1', '2025-05-02', :Hora, :Tipo, :Sit, '000005'))"),
                  {{"Bilhete", QString::fromLatin1(Bilhete)},
                   {"Emissor", QString::fromLatin1(Emissor)},
                   {"Agencia", Agencia ? Variant(QString::fromLatin1(Agencia)) : Variant::null()},
                   {"Linha", QString::fromLatin1(Linha)},
                   {"Origem", QString::fromLatin1(Origem)},
                   {"Destino", QString::fromLatin1(Destino)},
                   {"Tipo", QString::fromLatin1(Tipo)},
                   {"Sit", QString::fromLatin1(Sit)},
                   {"Hora", QString::fromLatin1(Hora)}});
        // LAST_INSERT_ID belongs to the connection, so it must be read on the one that ran the
        // insert, before another insert replaces it.
        return KyScalar(C(), QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
    }
    static void Embarque(int Passagem_Id, const char* Numero, const char* Status, const char* Registro)
    {
        // The ticket number goes in first because the boarding row below picks up its id through
        // LAST_INSERT_ID. An insert placed between the two would link the boarding to the wrong
        // row.
        KyExecSQL(C(), QStringLiteral("INSERT INTO Embarque_Eletronico.Bilhete (Numero) VALUES (:N)"),
                  {{"N", QString::fromLatin1(Numero)}});
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO Embarque_Eletronico.Embarque (Id_Passagem, Id_Bilhete, Id_Taxa, Status,"
                                 " Data_Hora_Registro) VALUES (:P, LAST_INSERT_ID(), 1, :S, :R)"),
                  {{"P", Passagem_Id}, {"S", QString::fromLatin1(Status)}, {"R", QString::fromLatin1(Registro)}});
    }
    // Both bounds are midnights. Registrations made during 31 May are found only if the statement
    // itself reaches to the end of that day.
    static TParametrosEmbarqueSeguro Maio(S Filtro = S::Todos)
    {
        return {.DataInicial = TDateTime::fromDate(2025, 5, 1),
                .DataFinal = TDateTime::fromDate(2025, 5, 31),
                .Filtro = Filtro};
    }
    // Seguro chooses the layout and the statement together, as the appended rows need the columns
    // that were prepared for them. Preparing comes first, because AcrescentarResultado adds each
    // query row to that list.
    static void Carregar(TKyClientDataSet& d, bool Seguro, const TParametrosEmbarqueSeguro& p)
    {
        Seguro ? PrepararSeguroViagem(d) : PrepararTicketEmbarque(d);
        SqlBinds b;
        auto q = KyOpenQuery(C(), Seguro ? SqlSeguroViagem(p, b) : SqlTicketEmbarque(p, b), b);
        for (q->First(); !q->Eof(); q->Next())
            AcrescentarResultado(d, *q);
        d.First();
    }
    // With a second field the two values are joined by a bar, as in "T1|VENDIDO". The loop leaves
    // the cursor past the last row, so a caller that reads fields afterwards has to use First,
    // Last or Locate before doing so.
    static QStringList Coluna(TKyClientDataSet& d, const char* Campo, const char* Segundo = nullptr)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next())
            r << d.FieldByName(Campo).AsString()
                     + (Segundo ? QStringLiteral("|") + d.FieldByName(Segundo).AsString() : QString());
        return r;
    }
    // Two tickets at Joinville, a tele-sale at 9993 issued by Blumenau, each with boarding tickets.
    static void Embarques()
    {
        // Three registrations on one ticket probe the end of May: T1 falls in its last
        // millisecond, T1C is a cancellation well inside, and T1X at midnight of 1 June must stay
        // out.
        const int a = Passagem("0000000001", "0001");
        Embarque(a, "T1", "Normal", "2025-05-31 23:59:59.999");
        Embarque(a, "T1C", "Cancelado", "2025-05-10 08:00:00");
        Embarque(a, "T1X", "Normal", "2025-06-01 00:00:00");
        // Code 9993 is not among the registered agencies. The report has to take '0002' from
        // Agencia instead, which is why T2 is expected under Blumenau.
        const int b = Passagem("0000000002", "9993", "00200", "0001", "0002", "15", "0002");
        Embarque(b, "T2", "Normal", "2025-05-01 00:00:00");
        // Its only boarding is dated one second before May begins, so this ticket must add nothing
        // to any of the cases.
        const int c = Passagem("0000000003", "0001", "00100", "0001", "0003", "01", nullptr, "C");
        Embarque(c, "T3C", "Cancelado", "2025-04-30 23:59:59");
    }
};

// Runs the three situation filters over the same rows first, then reads one row of each agency
// field by field.
TEST_F(EmbarqueSeguro, EmbarquesVendidosCanceladosOuAmbosComOUltimoInstanteDoPeriodo)
{
    Embarques();
    const struct {
        S Filtro;
        QStringList Taxas;
    } casos[] = {
        // By issuing agency (Blumenau's tele-sale after Joinville), sold before cancelled; 23:59:59.999
        // of the last day in, the next day's midnight and the day before the first out.
        {S::Todos, {"T1|VENDIDO", "T1C|CANCELADO", "T2|VENDIDO"}},
        {S::Vendidos, {"T1|VENDIDO", "T2|VENDIDO"}},
        {S::Cancelados, {"T1C|CANCELADO"}},
    };
    for (const auto& c : casos) {
        TKyClientDataSet d;
        Carregar(d, false, Maio(c.Filtro));
        // The whole list is compared, so a row too many, a row missing or a wrong order fails the
        // case. The number printed is that of the filter.
        EXPECT_EQ(Coluna(d, "BilheteNumeroDaTaxa", "SituacaoDaTaxa"), c.Taxas) << int(c.Filtro);
    }
    TKyClientDataSet d;
    Carregar(d, false, Maio());
    ASSERT_TRUE(d.Locate(QStringLiteral("BilheteNumeroDaTaxa"), Variant(QStringLiteral("T2"))));
    EXPECT_EQ(d.FieldByName("CodigoNomeDaAgencia").AsString(), QStringLiteral("0002 - BLUMENAU"));
    // Reached through the pole: agency 2 belongs to pole 1, and pole 1 to CEEM 1.
    EXPECT_EQ(d.FieldByName("NomeCeem").AsString(), QStringLiteral("CEEM NORTE"));
    // The company is stored as 'Viação Litoral', so the report is expected to put names in
    // capitals. The tariff type below keeps the case it was stored in.
    EXPECT_EQ(d.FieldByName("CodigoNomeDaOperadora").AsString(), QStringLiteral("00001 - VIAÇÃO LITORAL"));
    EXPECT_EQ(d.FieldByName("TipoTarifaDaTaxa").AsString(), QStringLiteral("Taxa de embarque"));
    EXPECT_EQ(d.FieldByName("ModeloDoVoucher").AsString(), QStringLiteral("BPE"));
    EXPECT_EQ(d.FieldByName("SerieDoVoucher").AsString(), QStringLiteral("1"));
    EXPECT_EQ(d.FieldByName("SituacaoDoVoucher").AsString(), QStringLiteral("NORMAL"));
    EXPECT_EQ(d.FieldByName("CodigoNomeDoDesembarque").AsString(), QStringLiteral("0002 - BLUMENAU"));
    EXPECT_EQ(d.FieldByName("OrgaoReguladorDaLinha").AsString(), QStringLiteral("DETER"));
    EXPECT_TRUE(d.FieldByName("CodigoDescricaoDaLinha").AsString().startsWith(QStringLiteral("00200 - ")));
    // Date and time are stored in separate columns, '2025-05-02' in Venda and '10:30' in Hora, and
    // the report joins them into one value.
    EXPECT_EQ(d.FieldByName("DataHoraDeVendaDoVoucher").AsDateTime(), TDateTime::fromDateTime(2025, 5, 2, 10, 30));
    ASSERT_TRUE(d.Locate(QStringLiteral("BilheteNumeroDaTaxa"), Variant(QStringLiteral("T1"))));
    // The day of the registration only.
    EXPECT_EQ(d.FieldByName("DataHoraTicket").AsDateTime(), TDateTime::fromDate(2025, 5, 31));
    // Joinville belongs to no pole. Its rows must still appear, with an empty CEEM, and not be
    // dropped by the join.
    EXPECT_EQ(d.FieldByName("NomeCeem").AsString(), QString());
}

// Each case sets one kind of filter over the same tickets; the period is added in the loop, so the
// cases name only what they are about.
TEST_F(EmbarqueSeguro, FiltrosDaPaginaEDasListas)
{
    Embarques();
    // A second pole of Blumenau's: its row once per CEEM.
    KyTestDb::instance().exec(QStringList{"INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (2, 2)"});
    const struct {
        const char* Nome;
        TParametrosEmbarqueSeguro P;
        QStringList Taxas;
    } casos[] = {
        {"linha", {.Linha_Codigo = "00100"}, {"T1", "T1C"}},
        {"empresa inexistente", {.Empresa_Codigo = "00009"}, {}},
        {"poder concedente", {.PoderConcedente_Id = 2}, {"T2|CEEM LESTE", "T2|CEEM NORTE"}},
        {"agência digitada vence a lista", {.Agencia_Codigo = "0001", .Agencias = {2}}, {"T1", "T1C"}},
        {"lista de agências", {.Agencias = {2, 3}}, {"T2|CEEM LESTE", "T2|CEEM NORTE"}},
        {"lista de linhas", {.Linhas = {1}}, {"T1", "T1C"}},
    };
    for (const auto& c : casos) {
        // The table of cases is constant, so the period is written into a copy.
        TParametrosEmbarqueSeguro p = c.P;
        p.DataInicial = Maio().DataInicial;
        p.DataFinal = Maio().DataFinal;
        TKyClientDataSet d;
        Carregar(d, false, p);
        QStringList taxas;
        // The bar is added only when there is a CEEM, so Joinville's rows read "T1" and Blumenau's
        // "T2|CEEM NORTE".
        for (d.First(); !d.Eof(); d.Next())
            taxas << d.FieldByName("BilheteNumeroDaTaxa").AsString()
                         + (d.FieldByName("NomeCeem").AsString().isEmpty()
                                ? QString()
                                : QStringLiteral("|") + d.FieldByName("NomeCeem").AsString());
        // Sorting leaves the order of the two CEEM rows of T2 out of this check, so the expected
        // lists have to be written in sorted order.
        taxas.sort();
        EXPECT_EQ(taxas, c.Taxas) << c.Nome;
    }
}

// Covers three policies, one per kind of trip, whose sales and cancellations fall on different
// sides of the bounds of May.
TEST_F(EmbarqueSeguro, SegurosVendidosECanceladosComTipoDeViagemEPadroes)
{
    // Joinville to Joinville Norte, to Blumenau, to Torres.
    const int mun = Passagem("0000000011", "0001", "00100", "0001", "0004", "01", nullptr, "N", "10:31");
    // The hours 10:31, 10:32 and 10:33 give the three insured tickets distinct sale times, in the
    // order in which the result is expected.
    const int inter = Passagem("0000000012", "0001", "00100", "0001", "0002", "01", nullptr, "N", "10:32");
    const int est = Passagem("0000000013", "0001", "00100", "0001", "0003", "01", nullptr, "N", "10:33");
    // This ticket has no policy of its own. It serves only as the main ticket linked to the first
    // policy's ticket.
    const int principal = Passagem("0000000099", "0001");
    // Policy 1 is sold in the last second of May and cancelled at midnight of 1 June, so it counts
    // as sold only. Policy 2 has both events in May and gives two rows. The April sale of policy 3
    // is outside the period, and its two cancellations must collapse into one row. Policies 2 and
    // 3 have no certificate.
    KyTestDb::instance().exec(QStringList{
        "INSERT INTO SeguroViagemCertificado (Id, EmpresaCodigo, Serie, Certificado, NumeroSorte) VALUES"
        " (1, '00001', 'A1', 'CERT-1', '12345')",
        QStringLiteral("INSERT INTO SeguroViagemPassagem (Id, Passagem_Id, SeguroViagemCertificado_Id, KmReferencia,"
                       " ValorReferencia, CanalVenda, DataHoraRegistro, Seguradora, Bilhete) VALUES"
                       " (1, %1, 1, 12.5, 1.20, 'Agência', '2025-05-31 23:59:59.5', 'Segura Mais', 'S-1'),"
                       " (2, %2, NULL, 80, 3.40, 'Web', '2025-05-02 10:30:00', 'Segura Mais', 'S-2'),"
                       " (3, %3, NULL, 400, 9.90, 'Agência', '2025-04-28 09:00:00', 'Segura Mais', 'S-3')")
            .arg(mun)
            .arg(inter)
            .arg(est),
        // Policy 3, sold in April, cancelled twice in May; policy 2 sold and cancelled in May.
        "INSERT INTO SeguroViagemPassagemCancelamento (SeguroViagemPassagem_Id, DataHoraRegistro) VALUES"
        " (3, '2025-05-03 08:00:00'), (3, '2025-05-04 08:00:00'), (2, '2025-05-05 08:00:00'),"
        " (1, '2025-06-01 00:00:00')",
        QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo) VALUES"
                       " (%1, %2, 11)")
            .arg(principal)
            .arg(mun),
    });
    TKyClientDataSet d;
    Carregar(d, true, Maio());
    EXPECT_EQ(
        Coluna(d, "NumeroDoVoucher", "StatusDaPassagem"),
        (QStringList{"0000000011|VENDIDO", "0000000012|VENDIDO", "0000000012|CANCELADO", "0000000013|CANCELADO"}));
    // Coluna left the cursor past the end. The first row is policy 1, the one with a certificate
    // and a linked ticket, so its real values are expected here.
    d.First();
    EXPECT_EQ(d.FieldByName("Tipo_Seguro").AsString(), QStringLiteral("MUNICIPAL"));
    EXPECT_EQ(d.FieldByName("NumeroDaPassagem").AsString(), QStringLiteral("0000000099"));
    EXPECT_EQ(d.FieldByName("NumeroDoCertificado").AsString(), QStringLiteral("CERT-1"));
    EXPECT_EQ(d.FieldByName("NumeroDaSerie").AsString(), QStringLiteral("A1"));
    EXPECT_EQ(d.FieldByName("NumeroDaSorte").AsString(), QStringLiteral("12345"));
    // The expected amount is parsed from text, so the comparison is between two Currency values
    // and no floating-point rounding enters it.
    EXPECT_EQ(d.FieldByName("ValorDoSeguro").AsCurrency(), *Currency::parse(QStringLiteral("1.20")));
    // The agent is found through the ticket's operator: '000005' matches the CodigoZVD of employee
    // 'F5', whose person is MARIA AGENTE.
    EXPECT_EQ(d.FieldByName("nome_agente").AsString(), QStringLiteral("MARIA AGENTE"));
    EXPECT_EQ(d.FieldByName("CodigoDoBilheteiro").AsString(), QStringLiteral("000005"));
    EXPECT_EQ(d.FieldByName("CodigoNomeDaOrigem").AsString(), QStringLiteral("0001 - JOINVILLE CENTRO"));
    // Row two is the sale of policy 2, which has neither link nor certificate. The linked number
    // becomes ten zeros, the policy's own number S-2 stands in for the certificate, and series and
    // draw number become 0.
    d.Next();
    EXPECT_EQ(d.FieldByName("Tipo_Seguro").AsString(), QStringLiteral("INTERMUNICIPAL"));
    EXPECT_EQ(d.FieldByName("NumeroDaPassagem").AsString(), QStringLiteral("0000000000"));
    EXPECT_EQ(d.FieldByName("NumeroDoCertificado").AsString(), QStringLiteral("S-2"));
    EXPECT_EQ(d.FieldByName("NumeroDaSerie").AsString(), QStringLiteral("0"));
    EXPECT_EQ(d.FieldByName("NumeroDaSorte").AsString(), QStringLiteral("0"));
    // The last row is the cancellation of policy 3, from Joinville to Torres, which lies in the
    // other state.
    d.Last();
    EXPECT_EQ(d.FieldByName("Tipo_Seguro").AsString(), QStringLiteral("INTERESTADUAL"));

    TKyClientDataSet c;
    // Only cancellations dated in May remain. Policy 1 is missing because its cancellation is in
    // June, and the ticket of policy 3 again appears once.
    Carregar(c, true, Maio(S::Cancelados));
    EXPECT_EQ(Coluna(c, "NumeroDoVoucher"), (QStringList{"0000000012", "0000000013"}));
}

// Walks one form through its pages. Each step relies on the values and the page left by the
// previous one, so the steps cannot be reordered.
TEST_F(EmbarqueSeguro, TelasConferemParametrosTravamPelaLinhaECarregam)
{
    Embarques();
    kyforms::Mensagens msgs;
    TFRelTicketEmbarqueEletronico* f = ExibirRelTicketEmbarqueEletronico();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório de tickets de embarque eletrônico"));
    f->edtDataInicial->setAsDate(TDateTime::fromDate(2025, 5, 1));
    f->edtDataFinal->setAsDate(TDateTime::fromDate(2025, 5, 31));
    // Short codes are typed on purpose. The message below shows the line filled up to five digits,
    // 999 becoming 00999, and agency 1 is later found as 0001.
    f->edtAgencia_Codigo->setText(QStringLiteral("1"));
    f->edtLinha_Codigo->setText(QStringLiteral("999"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Linha não cadastrada ou indisponível: 00999"));
    // The line is cleared so that its check no longer stops the page and the one on the authority
    // is reached. Only authorities 1 and 2 exist.
    f->edtLinha_Codigo->setText(QString());
    f->edtPoderConcedente_Id->setText(QStringLiteral("7"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Poder concedente não cadastrado ou indisponível: 7"));
    EXPECT_FALSE(f->pagGrupoLinha->isPageEnabled());

    // A line clears and locks the company and the authority and passes the line page over.
    f->edtEmpresa_Codigo->setText(QStringLiteral("1"));
    // The company just typed and the rejected authority 7 are still in their fields, so the
    // clearing expected below has something to clear.
    f->edtLinha_Codigo->setText(QStringLiteral("100"));
    f->edtLinha_Codigo->Validate();
    EXPECT_EQ(f->edtEmpresa_Codigo->Text(), QString());
    EXPECT_EQ(f->edtPoderConcedente_Id->Text(), QString());
    EXPECT_TRUE(f->edtEmpresa_Codigo->ReadOnly());
    EXPECT_FALSE(f->pagGrupoLinha->isPageEnabled());
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    // The wizard goes from the first page straight to the agencies, because the line page is
    // disabled.
    EXPECT_EQ(f->Assistente->activePage(), f->pagAgencia);
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    ASSERT_EQ(f->Assistente->activePage(), f->pagDemo);
    EXPECT_EQ(f->cdsDemo->RecordCount(), 2);
    EXPECT_EQ(f->Rodape->Text(QStringLiteral("CodigoNomeDaOperadora")), QStringLiteral("QTD 2"));

    // Back, another period: nothing, the page kept and the grid left detached.
    f->Assistente->selectPriorPage();
    f->Assistente->selectPriorPage();
    f->edtDataInicial->setAsDate(TDateTime::fromDate(2024, 1, 1));
    f->edtDataFinal->setAsDate(TDateTime::fromDate(2024, 1, 31));
    // The first step succeeds because the parameters are valid in themselves. The search runs on
    // leaving the agency page, so the lack of rows shows up only at the second step.
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagAgencia);
    // The two rows of the earlier search must be gone, so that no result of another period remains
    // behind the message.
    EXPECT_TRUE(f->cdsDemo->IsEmpty());

    TFDemoVendaSeguroViagem* s = ExibirDemoVendaSeguroViagem();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Demonstrativo de venda de seguro viagem"));
    // Showing the form a second time must return the instance that is already open, not create
    // another.
    EXPECT_EQ(ExibirDemoVendaSeguroViagem(), s);
    EXPECT_EQ(s->rgbTipoFiltro->ItemIndex(), 0);
}

} // namespace testes_embarque
