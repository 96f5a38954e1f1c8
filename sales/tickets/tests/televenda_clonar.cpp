// A new tele-sale copied from an unfinished web ALP: which web ALPs may be taken over (the
// server's yesterday by date arithmetic), the copy with its lines and their rows in one
// transaction, the web ALP's destination and the log row, a web ALP without lines refused with
// nothing written, and the screen's dialogue.

#include "televenda_apoio.h"

#include "AlpModelo.h"
#include "ClonarAlpWeb.h"
#include "Formats.h"

#include <QAction>

namespace televendaTeste {
namespace {

// Builds web ALPs with rows in the tables under a line and reads them back as plain text. Row ids
// are left out of that text, so a copy and its source can be compared by one string equality.
class ClonarAlpWebTest : public TeleVendaTest {
protected:
    // A web ALP of JOSÉ issued by the site at São Paulo by agent 32 for Londrina, registered that
    // many days ago, with a line of two tickets São Paulo - Curitiba (its stops, an add-on, a
    // discount, two passengers, a reservation) and a line Curitiba - Londrina (a discount, one
    // passenger, an issued ticket).
    int web(int diasAtras = 0, const Colunas& extra = {})
    {
        // The values are SQL expressions, so texts carry their own quotes. Agency 1 and agent 32
        // differ from the 2 and 31 expected on the copy, so an issuer carried over would show.
        Colunas c = valores({{"Tipo", "'Internet'"},
                             {"Pessoa_Id_Cliente", "41"},
                             {"Pessoa_Docto_Destino", "'12345'"},
                             {"Pessoa_Nome_Destino", "'CARLOS'"},
                             {"Pessoa_Telefone_Destino", "'(41) 9999-0000'"},
                             {"Seccionamento_Id_AgenciaEmitente", "1"},
                             {"Pessoa_Id_AgenteEmitente", "32"},
                             {"Numero", "88"},
                             {"Idoso", "1"},
                             {"NIT", "'12.345'"},
                             {"ValorDinheiro", "3"},
                             {"ValorDespesa", "1.5"},
                             {"ValorDesconto", "2.25"},
                             {"AgenciaVirtualProtocolo", "'3'"},
                             {"Obs", "'compra no site'"}});
        // Worked out by the database, on the same CURRENT_DATE that the tests' queries compare
        // with, so the test machine's clock plays no part: 1 gives the server's yesterday.
        c.insert(QStringLiteral("DataRegistro"),
                 QStringLiteral("DATE_SUB(CURRENT_DATE, INTERVAL %1 DAY)").arg(diasAtras));
        // Put in last so that a caller's column replaces the default of the same name: a Tipo of
        // 'Agência' takes the place of 'Internet'.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            c.insert(it.key(), it.value());
        const int id = alp(c);
        // This line must be created first: the web ALP's destination is later expected to be its
        // origin, 1, while the second line starts at 2.
        const int primeira =
            linha(id, {{"Quantidade", "2"}, {"Tarifa", "80"}, {"Seguro", "1.2"}, {"TaxaEmbarque", "4"}});
        recurso(primeira);
        adicional(primeira, "6.25");
        desconto(primeira, "Recurso", "2.00");
        passageiros(primeira, {"ANA", "JOÃO"});
        // The increment comes before the use, so the first web ALP of a test takes ticket ids 901
        // and 902 and the next one 903 and 904. Fixed ids would be given out twice in tests that
        // call web() in a loop.
        reservaDaLinha(primeira, ++bilhetes);
        const int segunda =
            linha(id, {{"Seccionamento_Id_Origem", "2"}, {"Seccionamento_Id_Destino", "3"}, {"Tarifa", "40"}});
        desconto(segunda, "Efetivo", "1.50", "Promocional");
        passageiros(segunda, {"PAULO"});
        const int bilhete = ++bilhetes;
        emitido(bilhete, QByteArray::number(bilhete).constData());
        vinculado(segunda, bilhete);
        return id;
    }

    void passageiros(int Linha_Id, std::initializer_list<const char*> nomes)
    {
        // One row per name, in the order given, which linhasDe() relies on when it sorts the
        // passengers by row id.
        for (const char* n : nomes)
            KyExecSQL(dm.Connection, QStringLiteral(R"(
                INSERT INTO AlpPassagemPassageiro (ALPPassagem_Id, Nome, CPF, NumDoc, OrgExp, Telefone)
                VALUES (:Linha, :Nome, '123.456.789-09', '998877', 'SSP', '(41) 3333-0001'))"),
                      {{"Linha", Linha_Id}, {"Nome", QString::fromUtf8(n)}});
    }

    // The lines of an ALP with their rows, in line order, as comparable text.
    QString linhasDe(int Alp_Id)
    {
        // CONCAT_WS skips NULL, so a missing child row becomes '-' to keep its place in the text.
        // Amounts are cast so that 80 and 80.00 read alike. The subquery for the stops is not
        // aggregated and fails on two rows, so call recurso() only once per line.
        return lista(QStringLiteral(R"(
            SELECT CONCAT_WS('/', L.Viagem_Id, L.Seccionamento_Id_Origem, L.Seccionamento_Id_Destino, L.Quantidade,
                             CAST(L.Tarifa AS DECIMAL(12,2)), CAST(L.Seguro AS DECIMAL(12,2)),
                             CAST(L.TaxaEmbarque AS DECIMAL(12,2)),
                             IFNULL((SELECT CONCAT(R.Seccionamento_Id_Embarque, '>', R.Seccionamento_Id_Desembarque)
                                       FROM AlpPassagemRecurso AS R WHERE R.AlpPassagem_Id = L.Id), '-'),
                             IFNULL((SELECT GROUP_CONCAT(A.TipoAdicionalTarifa_Id, ':', CAST(A.Valor AS DECIMAL(12,2)))
                                       FROM AlpPassagemAdicional AS A WHERE A.ALPPassagem_Id = L.Id), '-'),
                             IFNULL((SELECT GROUP_CONCAT(D.Tipo, ':', D.TipoTarifa, ':', CAST(D.Valor AS DECIMAL(12,2)))
                                       FROM AlpPassagemDesconto AS D WHERE D.AlpPassagem_Id = L.Id), '-'),
                             IFNULL((SELECT GROUP_CONCAT(CONCAT_WS(':', P.Nome, P.CPF, P.NumDoc, P.OrgExp, P.Telefone)
                                                         ORDER BY P.Id)
                                       FROM AlpPassagemPassageiro AS P WHERE P.ALPPassagem_Id = L.Id), '-'))
              FROM AlpPassagem AS L
             WHERE L.ALP_Id = :Id
             ORDER BY L.Id)"),
                     {{"Id", Alp_Id}});
    }
    // Its lines' reservations and issued tickets.
    QString vinculosDe(int Alp_Id)
    {
        return lista(QStringLiteral(R"(
            SELECT CONCAT((SELECT COUNT(*) FROM AlpPassagemReserva AS R JOIN AlpPassagem AS L ON L.Id = R.AlpPassagem_Id
                            WHERE L.ALP_Id = :Id), '/',
                          (SELECT COUNT(*) FROM AlpPassagemEmitida AS E JOIN AlpPassagem AS L ON L.Id = E.AlpPassagem_Id
                            WHERE L.ALP_Id = :Id)))"),
                     {{"Id", Alp_Id}});
    }

    int bilhetes = 900;
};

TEST_F(ClonarAlpWebTest, OnlyAnUnconfirmedWebAlpOfTodayOrYesterdayMayBeTakenOver)
{
    struct Caso {
        const char* nome;
        int dias;
        Colunas extra;
        bool disponivel;
    };
    // The first three cases sit on both sides of the date limit, one day back being the last
    // accepted. The other two are of today, so only their state or kind can refuse them.
    const Caso casos[] = {
        {"today", 0, {}, true},
        {"yesterday", 1, {}, true},
        {"two days ago", 2, {}, false},
        {"confirmed", 0, valores({{"Confirmada", "1"}}), false},
        {"an agency voucher", 0, valores({{"Tipo", "'Agência'"}}), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = web(c.dias, c.extra);
        EXPECT_EQ(televenda::AlpWebDisponivel(dm.Connection, id), c.disponivel);
        if (!c.disponivel) {
            EXPECT_EQ(Erro([&] { televenda::ClonarAlpWeb(id); }), televenda::SAlpNaoDisponivel);
            // The accepted cases are only queried and never copied, so the count over the whole
            // table must still be zero at each refusal.
            EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Alp WHERE Tipo = 'Televenda'")), 0);
        }
    }
    // 0 stands for no id. A fraction ends there as well instead of being cut to a number, as 1.5
    // to 1.
    for (const char* texto : {"abc", "-3", "0", "", "1.5"})
        EXPECT_EQ(televenda::IdAlpWeb(QLatin1String(texto)), 0) << texto;
    EXPECT_EQ(televenda::IdAlpWeb(QStringLiteral(" 42 ")), 42);
}

TEST_F(ClonarAlpWebTest, TheCopyIsANewPendingTeleSaleWithTheWebAlpsLinesAndRows)
{
    // Run for yesterday too, because only there does DataRegistro = CURRENT_DATE prove that the
    // copy gets its own registration date and not the web ALP's.
    for (int dias : {0, 1}) {
        SCOPED_TRACE(dias);
        // The log check at the end reads the whole table, so the row of the previous pass has to
        // go first.
        exec({QStringLiteral("DELETE FROM LogSistema")});
        const int id = web(dias);
        const QString origem = linhasDe(id);
        const int novo = televenda::ClonarAlpWeb(id);
        ASSERT_GT(novo, id);
        // The kind, issuing agency, agent and note are the copy's own; client, recipient, number
        // and amounts come over. A NULL cash date is made '-' because CONCAT_WS would drop it. The
        // three date comparisons give 1/1/1 when they hold, the last being 30 days after the local
        // date of section 2.
        EXPECT_EQ(coluna(novo,
                         "CONCAT_WS('/', Tipo, Confirmada, Emissor, Seccionamento_Id_AgenciaEmitente,"
                         " Pessoa_Id_AgenteEmitente, Seccionamento_Id_AgenciaDestino, Pessoa_Id_Cliente,"
                         " Pessoa_Docto_Destino, Pessoa_Nome_Destino, Pessoa_Telefone_Destino, Numero, Idoso, NIT,"
                         " CAST(ValorDinheiro AS DECIMAL(12,2)), CAST(ValorDespesa AS DECIMAL(12,2)),"
                         " CAST(ValorDesconto AS DECIMAL(12,2)), AgenciaVirtualProtocolo, Informatizada,"
                         " IFNULL(DataCaixa, '-'), DataOperacao = CURRENT_DATE, DataRegistro = CURRENT_DATE,"
                         " DataValidade = DATE_ADD(DATE(Func_HoraLocalSecc(2, CURRENT_TIMESTAMP)), INTERVAL 30 DAY),"
                         " Obs)"),
                  QStringLiteral("Televenda/0/Dorvale/2/31/3/41/12345/CARLOS/(41) 9999-0000/88/1/12.345/3.00/1.50/"
                                 "2.25/3/1/-/1/1/1/Televenda gerada apartir da ALP WEB %1")
                      .arg(id));
        // The same lines and rows, without the reservation and the issued ticket.
        EXPECT_EQ(linhasDe(novo), origem);
        // One separator means two lines, which rules out that the equality above held between two
        // empty texts.
        EXPECT_EQ(origem.count(QLatin1Char('|')), 1);
        EXPECT_EQ(vinculosDe(novo), QStringLiteral("0/0"));
        EXPECT_EQ(vinculosDe(id), QStringLiteral("1/1"));
        // The web ALP stays as it was but for its destination, its first line's origin.
        EXPECT_EQ(coluna(id, "CONCAT_WS('/', Tipo, Confirmada, Seccionamento_Id_AgenciaDestino)"),
                  QStringLiteral("Internet/0/1"));
        EXPECT_EQ(linhasDe(id), origem);
        // A second log row would add a separator and fail the comparison, so this also checks that
        // a copy is logged once.
        EXPECT_EQ(
            lista(QStringLiteral("SELECT CONCAT_WS('/', Usuario_Id, Sistema, Operacao, Texto, IFNULL(Mensagem, '-'),"
                                 " Atualizado) FROM LogSistema")),
            QStringLiteral("57/QBX/ClonarALPWEB/%1//0").arg(id));
    }
}

// A web ALP is copied once: a second copy is refused, before the question and in the copy's
// transaction alike, with the tele-sale that holds it; once that one is deleted it may be copied
// again.
TEST_F(ClonarAlpWebTest, ASecondCopyOfAWebAlpIsRefusedWhileTheFirstExists)
{
    const int id = web();
    const int novo = televenda::ClonarAlpWeb(id);
    const QString clonada = Format(televenda::SAlpWebClonada, {QString::number(id), QString::number(novo)});
    EXPECT_EQ(Erro([&] { televenda::VerificarAlpWebNaoClonada(dm.Connection, id); }), clonada);
    EXPECT_EQ(Erro([&] { televenda::ClonarAlpWeb(id); }), clonada);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Alp WHERE Tipo = 'Televenda'")), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM LogSistema WHERE Operacao = 'ClonarALPWEB'")), 1);
    // The refused copy must have ended its transaction on the way out; otherwise later work on
    // this connection would run inside it.
    EXPECT_FALSE(dm.Connection.InTransaction());

    alpModelo::Excluir(dm.Connection, novo);
    EXPECT_EQ(Erro([&] { televenda::VerificarAlpWebNaoClonada(dm.Connection, id); }), std::nullopt);
    // The deleted tele-sale's id is not handed out again, so the new copy must have a higher one.
    EXPECT_GT(televenda::ClonarAlpWeb(id), novo);
}

TEST_F(ClonarAlpWebTest, AWebAlpWithoutLinesIsRefusedAndNothingIsWritten)
{
    const int id = alp(valores({{"Tipo", "'Internet'"}, {"Pessoa_Id_Cliente", "41"}}));
    // Having no lines does not make a web ALP unavailable, so the refusal below comes from the
    // copy itself.
    EXPECT_TRUE(televenda::AlpWebDisponivel(dm.Connection, id));
    EXPECT_EQ(Erro([&] { televenda::ClonarAlpWeb(id); }),
              Format(televenda::SAlpWebSemItinerario, {QString::number(id)}));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Alp")), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM LogSistema")), 0);
    // 3 is the destination the row was created with; a successful copy would have changed it to
    // the first line's origin.
    EXPECT_EQ(coluna(id, "Seccionamento_Id_AgenciaDestino"), QStringLiteral("3"));
    EXPECT_FALSE(dm.Connection.InTransaction());
}

TEST_F(ClonarAlpWebTest, TheScreenAsksTheIdShowsTheNewTeleSaleAndOffersItsDestination)
{
    kyforms::Mensagens mensagens;
    const int id = web(1);
    TFAlpTeleVenda* f = tela();
    ASSERT_TRUE(f->mniClonarAlpWeb->isEnabled());

    // Cancelled, then an id that names no web ALP.
    Janelas janelas;
    janelas.valor(QString()).valor(QStringLiteral("abc"));
    f->mniClonarAlpWeb->trigger();
    f->mniClonarAlpWeb->trigger();
    kyforms::Processar();
    EXPECT_EQ(janelas.titulos, (QStringList{televenda::SClonarAlpWeb, televenda::SClonarAlpWeb}));
    // Two dialogs but a single error: the cancelled one ends without a message.
    EXPECT_EQ(mensagens.erros, QStringList{televenda::SAlpNaoDisponivel});
    mensagens.erros.clear();

    // A No to the question copies nothing; a Yes copies and shows the new tele-sale.
    janelas.valor(QStringLiteral(" %1 ").arg(id)).valor(QString::number(id));
    // In the order the boxes come: No ends the first run at its question; the second run takes Yes
    // to the question, Ok to the notice of the new tele-sale and No to the offer about its
    // destination.
    mensagens.respostas = {mrNo, mrYes, mrOk, mrNo};
    f->mniClonarAlpWeb->trigger();
    // Looked at between the two clicks, since after the second one a tele-sale exists either way.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Alp WHERE Tipo = 'Televenda'")), 0);
    f->mniClonarAlpWeb->trigger();
    kyforms::Processar();
    const int novo = numero(QStringLiteral("SELECT MAX(Id) FROM Alp WHERE Tipo = 'Televenda'"));
    ASSERT_GT(novo, 0);
    EXPECT_EQ(f->AlpAtual(), novo);
    EXPECT_EQ(f->dsMestre->State(), TDataSetState::dsBrowse);
    const QString pergunta = Format(televenda::SAlpWebDisponivel, {QString::number(id)});
    // The question comes once per run. Agency 0003 in the last box is the destination carried by
    // the copy, not the 1 written to the web ALP.
    EXPECT_EQ(mensagens.textos, (QStringList{pergunta, pergunta, televenda::STelevendaGerada,
                                             Format(televenda::SAgenciaDestinoRetirada,
                                                    {QStringLiteral("0003 - Rodoviária Londrina")})}));
    EXPECT_EQ(mensagens.erros, QStringList());
}

} // namespace
} // namespace televendaTeste
