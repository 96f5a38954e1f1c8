// The contingency sale's own steps on the private server, with the BP-e number reservation
// service as a loopback HTTPS peer whose certificate the tests' authority issued: the checks and
// the reservation of a marked seat, the contingency key, the issuer read, the contingency sale
// item, the sale of a voucher's contingency items and the box handed to the agency.

#include "../../engines/tests/engines_support.h"

#include "ContingenciaBPe.h"
#include "DataProtection.h"
#include "KyDBClient.h"
#include "KyFileSizeLimit.h"
#include "KyHttpTestPeer.h"
#include "KyQuery.h"
#include "SqlTransaction.h"
#include "uConfigLocal.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace confirmacaoBPe {
namespace {

const QString SToken = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");

// Porto Velho (RO, IBGE 11) with the section 0005, where BP-e is enabled; company 00001 issues
// there through issuer 7 (CNPJ 12.345.678/0001-95, located in Porto Velho). Company 00002 has no
// issuer in RO.
class ContingenciaBPeTest : public VendaTest {
protected:
    // Runs in order: base rows, this suite's rows, the local files, the peer, and the settings
    // that need the peer's address. A failed ASSERT here ends SetUp, and GoogleTest then skips the
    // test body.
    void SetUp() override
    {
        VendaTest::SetUp();
        // Parents come before the rows that point to them: state 3, then locality 4, then section
        // 5. The parameter has the fixed id 900 because emissao and the refusal cases update it by
        // that id.
        exec({
            QStringLiteral(
                "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, CodigoIBGE) VALUES (3, 'RO', 'Rondônia', 1, '11')"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (4, 'Porto Velho', 3, -60)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                           " (5, '0005', 'Rodoviária Porto Velho', 'Agência', 4)"),
            QStringLiteral(
                "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (11, 'Juridica', 'Viação Dois', 'Dois')"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (11, '00002')"),
            QStringLiteral("INSERT INTO Parametro (Id, Nome, Valor) VALUES (900, 'BPeHabilitado_Seccionamento', 'S')"),
        });
        // The same list the refusal test runs before each case, so the starting state and the
        // restored one cannot differ.
        exec(emissao());
        ASSERT_TRUE(pasta.isValid());
        // Both file names are set before the reservation settings are written below, so that key
        // and settings stay in this test's temporary folder.
        setDataProtectionKeyFile(pasta.filePath(QStringLiteral("protecao.key")));
        SetConfigLocalFileName(pasta.filePath(QStringLiteral("retaguarda.ini")));
        // A new peer per test, so its list of requests starts empty. It must exist before the
        // settings are written, because baseUrl depends on the port it got.
        peer = std::make_unique<KyHttpTestPeer>(KyHttpTestPeer::CertificadoTeste());
        ASSERT_NE(peer->port(), 0);
        TDM::BPe_GravarConfiguracaoReserva(peer->baseUrl(), SToken, KyHttpTestPeer::AutoridadeTeste());
        // The default answer for the tests that don't set their own: "a" comes out as the series
        // and "b" as the number, so it stands for 1 and 2345.
        responder(R"({"cnpj": "12345678000195", "a": 1, "b": 2345})");
    }
    // The name points into a folder that goes away with the fixture, so it is cleared before that
    // path stops existing.
    void TearDown() override { SetConfigLocalFileName(QString()); }

    // BP-e enabled at 0005 and issuer 7 as described above.
    static QStringList emissao()
    {
        // Can be run again at any point: it puts the parameter back to S, then deletes and
        // rebuilds the issuer and the section link. The rows of BPeEmpresaUF are deleted before
        // BPeEmpresa and inserted after it, because they point to it.
        return {
            QStringLiteral("UPDATE Parametro SET Valor = 'S' WHERE Id = 900"),
            QStringLiteral("DELETE FROM ParametroSeccionamento WHERE Parametro_Id = 900"),
            QStringLiteral("DELETE FROM BPeEmpresaUF"),
            QStringLiteral("DELETE FROM BPeEmpresa"),
            QStringLiteral("INSERT INTO BPeEmpresa (Id, Codigo, Pessoa_Id_Empresa, UF_Id, Ativo, CNPJ, Localidade_Id)"
                           " VALUES (7, '00001', 10, 3, 1, '12.345.678/0001-95', 4)"),
            QStringLiteral("INSERT INTO BPeEmpresaUF (UF_Id, BPeEmpresa_Id) VALUES (3, 7)"),
            QStringLiteral("INSERT INTO ParametroSeccionamento (Parametro_Id, Seccionamento_Id) VALUES (900, 5)"),
        };
    }

    // Replaces the peer's answer for the requests that follow. With one argument it is a 200 with
    // a JSON body; a test passes status and reason to play a refusal.
    void responder(const QByteArray& corpo, int status = 200, const QByteArray& razao = "OK")
    {
        KyHttpTestPeer::Response r;
        r.status = status;
        r.reason = razao;
        r.headers = {{"Content-Type", "application/json"}};
        r.body = corpo;
        peer->setResponse(r);
    }

    // A seat of trip 40 of company 00001 boarded at Porto Velho.
    static TMarcacaoLinha marcacao()
    {
        // Origin and boarding are both 0005, so either one leads to RO. A test that needs another
        // company changes Empresa_Codigo on its own copy.
        TMarcacaoLinha m;
        m.Viagem_Id = 40;
        m.Empresa_Codigo = QStringLiteral("00001");
        m.Origem_Codigo = QStringLiteral("0005");
        m.Embarque_Codigo = QStringLiteral("0005");
        m.Destino_Codigo = QStringLiteral("0002");
        m.Desembarque_Codigo = QStringLiteral("0002");
        m.Poltrona = 7;
        return m;
    }

    QTemporaryDir pasta;
    std::unique_ptr<KyHttpTestPeer> peer;
};

// Follows one key through its two forms. The model is "CON", the agency code and the state joined,
// with the agency as given: "12" and SP make CON12SP. The line form keeps the number as an
// integer, the stored form pads every part.
TEST_F(ContingenciaBPeTest, TheContingencyKeyAsTheLineAndTheTicketRowKeepIt)
{
    // The series is widened twice: "1" becomes "001" on the line and then gets two blanks in the
    // stored key. The number goes the other way first: "000077" becomes 77, losing its zeros, and
    // then 0000000077 in the row.
    const struct {
        const char* agencia;
        const char* uf;
        const char* serie;
        const char* numero;
        TChaveLinha linha;
        TChavePassagem armazenada;
    } casos[] = {
        {"0123",
         "RO",
         "1",
         "2345",
         {"00001", "CON0123RO", "001", 2345},
         {"00001", " CON0123RO", "  001", "0000002345"}},
        {"0005",
         "RO",
         "920",
         "000077",
         {"00001", "CON0005RO", "920", 77},
         {"00001", " CON0005RO", "  920", "0000000077"}},
        {"12",
         "SP",
         "001",
         "999999999",
         {"00001", "CON12SP", "001", 999999999},
         {"00001", "   CON12SP", "  001", "0999999999"}},
    };
    for (const auto& c : casos) {
        TBPeContingencia reserva;
        reserva.Serie_Codigo = QString::fromLatin1(c.serie);
        reserva.Bilhete_Numero = QString::fromLatin1(c.numero);
        // The line key comes first and is the only input of the stored one, so a wrong line key
        // would fail both checks of its case.
        const TChaveLinha chave = ChaveContingencia(QStringLiteral("00001"), QString::fromLatin1(c.agencia),
                                                    QString::fromLatin1(c.uf), reserva);
        EXPECT_EQ(chave, c.linha) << c.agencia << c.serie;
        EXPECT_EQ(ChaveContingenciaArmazenada(chave), c.armazenada) << c.agencia << c.serie;
    }
    EXPECT_EQ(TipoPassagemContingencia, QStringLiteral("4"));
}

// Makes one successful reservation and then a refused one with the same record, to show what each
// leaves in its two outputs.
TEST_F(ContingenciaBPeTest, AMarkedSeatGetsItsNumberFromTheIssuersCNPJAndTheOriginsState)
{
    TBPeContingencia reserva;
    // A leftover value placed on purpose. The answer brings no company, so this text would survive
    // if the record were not cleared first.
    reserva.Empresa_Codigo = QStringLiteral("velho");
    TChaveLinha chave;
    ReservarChaveContingencia(marcacao(), QStringLiteral("0123"), reserva, chave);
    // The key has the series filled to "001", while the record checked next keeps it as the
    // service sent it, "1". The two are not interchangeable when comparing.
    EXPECT_EQ(chave, (TChaveLinha{QStringLiteral("00001"), QStringLiteral("CON0123RO"), QStringLiteral("001"), 2345}));
    EXPECT_EQ(reserva.Serie_Codigo, QStringLiteral("1"));
    EXPECT_EQ(reserva.Bilhete_Numero, QStringLiteral("2345"));
    EXPECT_EQ(reserva.Empresa_Codigo, QString()) << "the record is reset before the reservation";
    ASSERT_EQ(peer->requests().size(), 1);
    // The CNPJ travels in the path with its digits only, although the issuer's row holds it as
    // 12.345.678/0001-95.
    EXPECT_EQ(peer->requests()[0].target, "/bpe.v1/reservar/12345678000195");
    EXPECT_EQ(peer->requests()[0].header("Authorization"), "KWOP qbx:" + SToken.toUtf8());

    // The service's refusal stops the line with the key untouched.
    responder(R"({"erro": "token"})", 401, "Unauthorized");
    // Filled with recognisable values so that a key cleared or partly written on failure would be
    // noticed.
    TChaveLinha outra{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), 1};
    // The message carries the status and reason of the answer, not its body: the "token" text of
    // the JSON does not appear in it.
    EXPECT_EQ(
        erroDe([&] { ReservarChaveContingencia(marcacao(), QStringLiteral("0123"), reserva, outra); }),
        QStringLiteral("Não foi possível consultar a série e número do BPe o serviço respondeu 401 Unauthorized."));
    EXPECT_EQ(outra, (TChaveLinha{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), 1}));
    // The record held 1 and 2345 from the first call, so being equal to a default one shows that a
    // refusal clears it, unlike the key.
    EXPECT_EQ(reserva, TBPeContingencia{});
}

// Runs each refusal twice, through the check alone and through the reservation, and expects the
// same text from both.
TEST_F(ContingenciaBPeTest, TheThreeRefusalsComeInOrderBeforeAnyReservation)
{
    // Each row breaks one thing in the working state; an empty sql leaves the data alone and an
    // empty mensagem means success. In the second row the parameter is still S, but its section
    // link points to 2, so the value alone does not enable 0005. A CNPJ of "./-" is treated as a
    // missing one once its punctuation is gone.
    const struct {
        const char* nome;
        QString sql;
        const char* empresa;
        QString mensagem;
    } casos[] = {
        {"section not enabled", QStringLiteral("UPDATE Parametro SET Valor = 'N' WHERE Id = 900"), "00001",
         QStringLiteral("Modo de emissão BPe não habilitado na agência 0005 - Rodoviária Porto Velho")},
        {"section enabled only elsewhere", QStringLiteral("UPDATE ParametroSeccionamento SET Seccionamento_Id = 2"),
         "00001", QStringLiteral("Modo de emissão BPe não habilitado na agência 0005 - Rodoviária Porto Velho")},
        {"company without an issuer in the state", QString(), "00002",
         QStringLiteral("Empresa não habilitada para emissão do tipo BPe")},
        {"issuer inactive", QStringLiteral("UPDATE BPeEmpresa SET Ativo = 0"), "00001",
         QStringLiteral("Empresa não habilitada para emissão do tipo BPe")},
        {"issuer without a CNPJ", QStringLiteral("UPDATE BPeEmpresa SET CNPJ = NULL"), "00001",
         QStringLiteral("CNPJ centralizador não encontrado.")},
        {"a CNPJ of punctuation only", QStringLiteral("UPDATE BPeEmpresa SET CNPJ = './-'"), "00001",
         QStringLiteral("CNPJ centralizador não encontrado.")},
        {"enabled", QString(), "00001", QString()},
    };
    for (const auto& c : casos) {
        // Restores the working state, so that the change of one case does not add to that of the
        // next.
        exec(emissao());
        if (!c.sql.isEmpty())
            exec({c.sql});
        // The peer keeps its requests over the whole loop, so the case is judged by the difference
        // from this count.
        const qsizetype pedidos = peer->requests().size();
        EXPECT_EQ(erroDe([&] { VerificarEmissaoBPe(QStringLiteral("0005"), QLatin1String(c.empresa)); }), c.mensagem)
            << c.nome;
        TMarcacaoLinha m = marcacao();
        m.Empresa_Codigo = QLatin1String(c.empresa);
        TBPeContingencia reserva;
        TChaveLinha chave;
        EXPECT_EQ(erroDe([&] { ReservarChaveContingencia(m, QStringLiteral("0123"), reserva, chave); }), c.mensagem)
            << c.nome;
        // The difference covers both calls above. One request in the enabled case therefore also
        // shows that the check by itself does not contact the service.
        EXPECT_EQ(peer->requests().size() - pedidos, c.mensagem.isEmpty() ? 1 : 0) << c.nome;
    }
    // Relies on the last case having left everything enabled. The check returns the CNPJ without
    // punctuation, ready for the request path.
    EXPECT_EQ(VerificarEmissaoBPe(QStringLiteral("0005"), QStringLiteral("00001")), QStringLiteral("12345678000195"));
}

// Reads the issuer's CNPJ and state code through two output parameters. Finding nothing is no
// error here: both come back empty.
TEST_F(ContingenciaBPeTest, TheIssuerOfACompanyAtASection)
{
    // Starting values that no issuer has, so that an output left untouched cannot pass for a
    // result.
    QString cnpj = QStringLiteral("x");
    QString uf = QStringLiteral("y");
    PegarEmitenteBPe(QStringLiteral("0005"), QStringLiteral("00001"), cnpj, uf);
    // Here the CNPJ comes as it is stored, with its punctuation, unlike the one
    // VerificarEmissaoBPe returns.
    EXPECT_EQ(cnpj, QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(uf, QStringLiteral("11"));

    // The state code is the issuer's locality's, not the section's.
    exec({QStringLiteral("UPDATE BPeEmpresa SET Localidade_Id = 1")});
    // The issuer is still found through the section's state RO, while the code returned changes to
    // 35 with the issuer's own locality.
    PegarEmitenteBPe(QStringLiteral("0005"), QStringLiteral("00001"), cnpj, uf);
    EXPECT_EQ(uf, QStringLiteral("35"));
    exec({QStringLiteral("UPDATE BPeEmpresa SET Localidade_Id = NULL")});
    // An issuer without a locality is still found: the CNPJ comes back and only the state code is
    // empty. A caller must not take an empty state to mean that there is no issuer.
    PegarEmitenteBPe(QStringLiteral("0005"), QStringLiteral("00001"), cnpj, uf);
    EXPECT_EQ(cnpj, QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(uf, QString());

    // No issuer for the company in the section's state; codes that would break a pasted text.
    for (const auto& [agencia, empresa] : {std::pair{"0001", "00001"}, std::pair{"0005", "00002"},
                                           std::pair{"0\" OR \"1", "00001"}, std::pair{"0005", "0' OR '1"}}) {
        // Both are set again in every round, because the previous call has already emptied them
        // and a call that did nothing would go unnoticed.
        cnpj = QStringLiteral("x");
        uf = QStringLiteral("y");
        PegarEmitenteBPe(QLatin1String(agencia), QLatin1String(empresa), cnpj, uf);
        EXPECT_EQ(cnpj, QString()) << agencia << empresa;
        EXPECT_EQ(uf, QString()) << agencia << empresa;
    }
}

TEST_F(ContingenciaBPeTest, EachTicketGetsAnItemWaitingForTheEmitter)
{
    {
        // Both items are written inside one transaction, and commit comes last. The second block
        // below shows the other ending, where the object goes out of scope without it.
        SqlTransaction tx(dm.Connection);
        GravarVendaItemBPe(501, 9001);
        GravarVendaItemBPe(501, 9002);
        tx.commit();
    }
    // BPe_Id starts as NULL, the mark of an item still waiting. IFNULL is needed because CONCAT
    // with a NULL gives NULL, and GROUP_CONCAT would then drop the row without a word.
    EXPECT_EQ(texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Venda_Id, '/', MVDQA50_Id, '/', IFNULL(BPe_Id, 'NULL'))"
                                   " ORDER BY Id SEPARATOR ' ') FROM VendaItemBPe")),
              QStringLiteral("501/9001/NULL 501/9002/NULL"));
    // The moment is compared on the server, column against CURRENT_TIMESTAMP, so the clock of the
    // machine running the test plays no part. Five seconds allow for the time between the insert
    // and this query.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM VendaItemBPe"
                                    " WHERE ABS(TIMESTAMPDIFF(SECOND, DataHoraContingencia, CURRENT_TIMESTAMP)) <= 5")),
              2)
        << "stamped with the server's moment";

    // Inside a transaction that does not commit, nothing stays.
    {
        SqlTransaction tx(dm.Connection);
        GravarVendaItemBPe(502, 9003);
    }
    // Still the two items of sale 501: the one for 502 was undone when its transaction ended
    // without a commit.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM VendaItemBPe")), 2);
}

// The search starts at a voucher line, goes up to the voucher, takes the tickets of all its lines,
// reserved or issued, and looks for a sale item of one of them.
TEST_F(ContingenciaBPeTest, TheSaleOfAVouchersContingencyItems)
{
    // Voucher 70 with lines 1 and 2, voucher 71 with line 3: a ticket reserved under line 1 and one
    // issued under line 3 already went to the emitter in sales 601 and 602.
    exec({
        QStringLiteral("INSERT INTO AlpPassagem (Id, ALP_Id) VALUES (1, 70), (2, 70), (3, 71), (4, 72)"),
        QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (1, 9001)"),
        QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (3, 9003), (4, 9004)"),
        QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (601, 9001), (602, 9003)"),
    });
    EXPECT_EQ(PegarVendaContingenciaAlp(1), 601);
    EXPECT_EQ(PegarVendaContingenciaAlp(2), 601) << "another line of the same voucher";
    EXPECT_EQ(PegarVendaContingenciaAlp(3), 602) << "an issued ticket counts as a reserved one";
    EXPECT_EQ(PegarVendaContingenciaAlp(4), 0) << "an issued ticket without an item";
    EXPECT_EQ(PegarVendaContingenciaAlp(99), 0);
}

// Fills one line as the sale screen would hold it, then checks the check value and the whole text
// of the box made from it.
TEST_F(ContingenciaBPeTest, TheBoxHandedToTheAgencyCarriesTheLineTheNumberAndTheCheckValue)
{
    TKyClientDataSet linhas;
    // The fields have to exist before Append, since the values below are set by field name.
    CriarCamposPassagem(linhas);
    linhas.Append();
    // Within this test the name hides the fixture's texto, which runs a query; here it fills a
    // text field of the line being added.
    const auto texto = [&](const char* nome, const char* valor) {
        linhas.FieldByName(QLatin1String(nome)).setAsString(QString::fromUtf8(valor));
    };
    const auto moeda = [&](const char* nome, const char* valor) {
        linhas.FieldByName(QLatin1String(nome)).setAsCurrency(reais(valor));
    };
    linhas.FieldByName(QStringLiteral("DataHoraViagem")).setAsDateTime(TDateTime::fromDateTime(2026, 3, 5, 7, 30));
    texto("Categoria_Codigo", "01");
    texto("Origem_Codigo", "0005");
    texto("Destino_Codigo", "0002");
    texto("Embarque_Codigo", "0005");
    texto("Desembarque_Codigo", "0002");
    texto("Linha_Codigo", "00010");
    texto("Empresa_Codigo", "00001");
    linhas.FieldByName(QStringLiteral("Poltrona")).setAsInteger(7);
    // The two fares differ on purpose: the check value uses this one, as 15000, while the box
    // shows TarifaGravar, as 1.150,00. With equal amounts a mix-up would not be seen. The larger
    // one also brings out the thousands separator.
    moeda("TarifaTela", "150.00");
    moeda("TarifaGravar", "1150.00");
    moeda("TaxaEmbarque", "4.50");
    moeda("Seguro", "2.10");
    moeda("Adicional", "0");
    // Of the two discounts only this one is used: 1500 in the check value and 15,00 in the box.
    moeda("DescontoEfetivo", "15.00");
    moeda("DescontoLimite", "0");
    linhas.Post();

    TBPeContingencia reserva;
    reserva.Serie_Codigo = QStringLiteral("1");
    reserva.Bilhete_Numero = QStringLiteral("2345");
    // "0503260730" "01" "0005" "0002" "0005" "0002" "00010" "00001" "7" "00" "15000" "450" "210"
    // "000" "1500" "1" "2345", weighted 2 to 9 from the left: 584.
    const QString dv = TDM::BPe_GerarDigitoVerificador(linhas, reserva);
    // The weights start again at 2 after 9, and the sum 584 gives "84", its last two digits.
    // Amounts enter in cents without separators, so 4.50 is "450" and zero is "000". The seat
    // enters as "7", not "07": one more character would shift the weight of every digit after it.
    EXPECT_EQ(dv, QStringLiteral("84"));

    // The comparison is exact, line ends included: single or double CR around the heading and the
    // closing question, CRLF between the data lines. The moment of travel is shown without seconds
    // and the amounts with a decimal comma.
    EXPECT_EQ(TextoReservaBPe(linhas, reserva, dv),
              QStringLiteral("Reserva de BPe gerada com sucesso!\r\rRepasse os dados para a agência:\r"
                             "Origem: 0005\r\n"
                             "Destino: 0002\r\n"
                             "Embarque: 0005\r\n"
                             "Desembarque: 0002\r\n"
                             "Linha: 00010\r\n"
                             "Categoria: 01\r\n"
                             "Data e hora viagem: 05/03/2026 07:30\r\n"
                             "Poltrona: 7\r\n"
                             "Tarifa: 1.150,00 Seguro: 2,10\r\n"
                             "Taxa Emb.: 4,50 Adicional: 0,00\r\n"
                             "Descontos: 15,00\r\n"
                             "\r\n"
                             "Série: 1 | Número: 2345 | DV: 84\r\r"
                             "Os dados foram repassados para agência?"));
}

// The reservation service's stand-in of the run script (tools/ky-bpe-reserva), reached by the
// program's own client over https with the tests' certificate.
class ServicoReservaBPeTest : public VendaTest {
protected:
    // Only chooses a port and writes the settings. The service is started by each test with
    // iniciar, because the tests need it with different options or under a limit.
    void SetUp() override
    {
        VendaTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        setDataProtectionKeyFile(pasta.filePath(QStringLiteral("protecao.key")));
        SetConfigLocalFileName(pasta.filePath(QStringLiteral("retaguarda.ini")));
        // Listening on port 0 lets the system choose a free one. The number must be read before
        // close, which resets it, and the socket must be closed so that the service can take the
        // port.
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
        porta = livre.serverPort();
        livre.close();
        // Written once per test: since the port is kept in the fixture, the address stays right
        // when the service is stopped and started again.
        TDM::BPe_GravarConfiguracaoReserva(QStringLiteral("https://127.0.0.1:%1").arg(porta), SToken,
                                           KyHttpTestPeer::AutoridadeTeste());
    }
    void TearDown() override
    {
        // Ends the process while its folder still exists; it does nothing if the test has already
        // stopped it.
        parar();
        SetConfigLocalFileName(QString());
    }

    // Starts the service and returns when it is ready for requests. Its ASSERTs leave only this
    // function, not the calling test, so after a failed start the test goes on and fails at its
    // first request.
    void iniciar(const QStringList& extras = {})
    {
        const KyHttpTestPeer::Tls tls = KyHttpTestPeer::CertificadoTeste();
        servico = std::make_unique<QProcess>();
        servico->setProgram(KyTestDb::buildDir() + QStringLiteral("/tools/ky-bpe-reserva"));
        // The numbering file sits in the fixture's folder, so it outlives a restart within a test.
        // Extra options go last.
        servico->setArguments(
            QStringList{QStringLiteral("--porta=%1").arg(porta), QStringLiteral("--certificado=") + tls.Certificado,
                        QStringLiteral("--chave=") + tls.Chave,
                        QStringLiteral("--numeracao=") + pasta.filePath(QStringLiteral("numeracao.json"))}
            + extras);
        servico->start();
        ASSERT_TRUE(servico->waitForStarted(10000));
        // The token is passed over standard input, not among the arguments. The newline ends it
        // and closing the channel tells the service that nothing more comes.
        servico->write(SToken.toUtf8() + '\n');
        servico->closeWriteChannel();
        // Output may arrive in pieces, so it is gathered and searched as a whole. Without this
        // wait a request could be sent before the port is open. It reads before waiting, so text
        // that is already there does not cost a wait of up to 20 seconds.
        QByteArray saida;
        while (!(saida += servico->readAllStandardOutput()).contains("ouvindo em"))
            ASSERT_TRUE(servico->waitForReadyRead(20000)) << servico->readAllStandardError().toStdString();
    }
    void parar()
    {
        // Allows a second call, as happens when a test stops the service itself and TearDown calls
        // again, or when it was never started.
        if (!servico)
            return;
        // Asks the process to end and waits for it, so that the next start finds the port free and
        // the numbering file no longer in use.
        servico->terminate();
        servico->waitForFinished(10000);
        servico.reset();
    }

    // Gives either "series/number" or the error text, so that one comparison is enough for a
    // success as well as for a refusal.
    QString reservar(const char* cnpj)
    {
        TBPeContingencia dados;
        const QString erro = erroDe([&] { dm.BPe_ConsultarSerieNumero(QLatin1String(cnpj), dados); });
        return erro.isEmpty() ? dados.Serie_Codigo + QLatin1Char('/') + dados.Bilhete_Numero : erro;
    }

    QTemporaryDir pasta;
    quint16 porta = 0;
    // Null while no service runs, which is what parar tests.
    std::unique_ptr<QProcess> servico;
};

// Uses two companies, a restart and a wrong token. The counting belongs to the CNPJ: the second
// one starts at 1 although the first has already had two numbers.
TEST_F(ServicoReservaBPeTest, NumbersPerCNPJFollowOnAcrossRestartsAndOnlyTheTokenGetsThem)
{
    iniciar();
    EXPECT_EQ(reservar("12345678000195"), QStringLiteral("1/1"));
    EXPECT_EQ(reservar("12345678000195"), QStringLiteral("1/2"));
    EXPECT_EQ(reservar("11222333000181"), QStringLiteral("1/1"));
    parar();

    iniciar({QStringLiteral("--serie=7")});
    // The third number for this CNPJ: the count was read back from the file, and it goes on under
    // series 7 instead of starting again.
    EXPECT_EQ(reservar("12345678000195"), QStringLiteral("7/3"));
    // Changes only the program's side; the running service keeps the token it was given at its
    // start, so the two no longer match.
    TDM::BPe_GravarConfiguracaoReserva(QStringLiteral("https://127.0.0.1:%1").arg(porta), QStringLiteral("outro-token"),
                                       KyHttpTestPeer::AutoridadeTeste());
    EXPECT_EQ(
        reservar("12345678000195"),
        QStringLiteral("Não foi possível consultar a série e número do BPe o serviço respondeu 401 Unauthorized."));
}

// A number the stand-in cannot keep on its disk (its file of more than a kilobyte taken only in
// part) is not handed out: the request is refused, the numbering file stands whole, and the number
// is the next one given once the disk takes it.
TEST_F(ServicoReservaBPeTest, ANumberTheDiskCannotKeepIsNotHandedOut)
{
    QJsonObject ultimos;
    // Forty entries named by 14 digits, ending in 00 to 39, whose only task is to make the file
    // long enough for a limit to cut it.
    for (int i = 0; i < 40; ++i)
        ultimos.insert(QStringLiteral("100000000000%1").arg(i, 2, 10, QLatin1Char('0')), 5);
    // The entry under test: its last number is 8, so 9 is the one that must not be lost or
    // skipped.
    ultimos.insert(QStringLiteral("12345678000195"), 8);
    const QString numeracao = pasta.filePath(QStringLiteral("numeracao.json"));
    const QByteArray antes = QJsonDocument(ultimos).toJson();
    // Guards the test itself: with a shorter file the write might fit under a limit and nothing
    // would be refused.
    ASSERT_GT(antes.size(), 1000);
    {
        // In a block of its own so that the file is flushed and closed before the service reads
        // it.
        QFile f(numeracao);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(antes), antes.size());
    }
    // Goes round once per limit on the same file, so a round that damaged it or used up a number
    // would also spoil the next.
    for (const qint64 limite : KyFileSizeLimits) {
        SCOPED_TRACE(limite);
        {
            // The stand-in takes the limit with it.
            KyFileSizeLimit limitado(limite);
            // Started while limitado exists. The block ends before the request is made, so the
            // limit is meant for the service and not for the test's own writing.
            iniciar();
        }
        // The service answers 500 and stays up, so the program sees a refusal with a status and
        // not a broken connection.
        EXPECT_EQ(reservar("12345678000195"), QStringLiteral("Não foi possível consultar a série e número do BPe o"
                                                             " serviço respondeu 500 Internal Server Error."));
        // Stopped before the file is read, so that nothing can still be writing to it during the
        // comparison.
        parar();
        QFile f(numeracao);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
        // A refused write must not leave a partial file behind either. QDir::Hidden is needed
        // because names that start with a dot are not listed without it.
        EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral(".numeracao*")}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
    iniciar();
    // The service now runs without a limit and gives 8 + 1 = 9, however many requests were refused
    // before: a refusal uses up no number.
    EXPECT_EQ(reservar("12345678000195"), QStringLiteral("1/9"));
}

} // namespace
} // namespace confirmacaoBPe
