// The history query: every kind of operation found in texts written in any case and with or without
// accents, one row per ticket, the sale month, the agent and the ticket type, the moment taken from
// a text without its label; the screen's required agency; and the listing against its expected
// pages (the first page's rows at lines 11 to 65, the next page's from line 4 under the repeated
// header).

#include "HistoricoPassagens.h"
#include "KyExtCtrls.h"
#include "KyStdCtrls.h"
#include "KyGolden.h"
#include "TextPrint.h"
#include "uConsHistoricoPassagens.h"
#include "uGestaoPassagens.h"

#include "consultas_apoio.h"

#include <QStringList>

namespace consultasTeste {
namespace {

using kyforms::Erro;

// A ticket of agency 0801 sold on the day of March 2030 (of another month when given), with its
// history texts.
QStringList Passagem(int Id, const QString& Bilhete, const QStringList& Historicos, const char* Venda = "2030-03-05",
                     const char* Modelo = "       BPR", const char* Tipo = "01")
{
    QStringList sql = {
        QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodAgExt, Venda,"
                       " TipoBilh, Tarifa, Seguro, NomePass, CodEmb, Desemb, SitBilh) VALUES (%1, '08811',"
                       " '%2', '    1', '%3', '0801', '%4', '%5', 100, 5, 'PASSAGEIRO %1', '0803', '0802',"
                       " 'N')")
            .arg(Id)
            .arg(QLatin1String(Modelo), Bilhete, QLatin1String(Venda), QLatin1String(Tipo))};
    int ordem = 0;
    for (const QString& h : Historicos)
        sql << QStringLiteral("INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp) VALUES"
                              " ('08811', '%1', '    1', '%2', '%3', '%4')")
                   .arg(QLatin1String(Modelo), Bilhete, QString::number(++ordem).rightJustified(2, QLatin1Char('0')),
                        h);
    return sql;
}

QString Texto(const char* Operacao, const char* Dia = "05/03/2030 10:00:00", const char* Usuario = "000821 - JOÃO")
{
    return QStringLiteral("Operação.....: %1\\r\\nSeccionamento: 0801 - CURITIBA\\r\\nUsuário......: %2\\r\\n"
                          "Data e hora..: %3 (Servidor)")
        .arg(QString::fromUtf8(Operacao), QString::fromUtf8(Usuario), QLatin1String(Dia));
}

class HistoricoTeste : public ConsultasTeste {
protected:
    static TParametrosHistoricoPassagens Parametros(int Opcao)
    {
        TParametrosHistoricoPassagens p;
        p.AgenciaEmitente_Codigo = QStringLiteral("0801");
        p.AgenciaEmitente_Nome = QStringLiteral("CURITIBA");
        p.Mes = 3;
        p.Ano = 2030;
        p.Opcao = Opcao;
        return p;
    }
    static QString Bilhetes(const TParametrosHistoricoPassagens& p)
    {
        return Coluna(*AbrirHistoricoPassagens(DM->Connection, p), "CBilhet");
    }
};

TEST_F(HistoricoTeste, CadaOperacaoEmQualquerCaixaEAcentuacao)
{
    // Ticket 9830 + n records option n, its words as another screen wrote them.
    const char* const escritos[] = {"desmarcação (em aberto)", "DESMARCACAO (NAO EMBARCADA)",
                                    "DEVOLUÇÃO DE PASSAGEM",   "estorno da devolucao",
                                    "CONFIRMAÇÃO DE VENDA",    "Confirmação de passagem (Tramela ZoriDiruvi)",
                                    "dados do passageiro",     "TRANSFERÊNCIA (Tramela ZoriDiruvi)",
                                    "isentou a remarcacao",    "REMARCAÇÃO DE PASSAGEM"};
    QStringList sql;
    for (int i = 0; i < 10; ++i)
        sql << Passagem(9830 + i, QStringLiteral("00000098%1").arg(30 + i), {Texto(escritos[i])});
    exec(sql);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Bilhetes(Parametros(i)), QStringLiteral("00000098%1").arg(30 + i))
            << OpcoesHistoricoPassagens()[i].toStdString();
}

TEST_F(HistoricoTeste, UmaLinhaPorPassagemNoMesDaVendaPorAgenteETipo)
{
    QStringList sql;
    // Two unmarkings of one ticket, the moment of the first; one sold in February; a reservation; a
    // ticket of type 04 by another agent; a text without the moment's label.
    sql << Passagem(9801, QStringLiteral("0000000001"),
                    {Texto("DESMARCAÇÃO (Em aberto)", "06/03/2030 09:00:00"),
                     Texto("DESMARCAÇÃO (Em aberto)", "07/03/2030 09:00:00")})
        << Passagem(9802, QStringLiteral("0000000002"), {Texto("DESMARCAÇÃO (Em aberto)")}, "2030-02-28")
        << Passagem(9803, QStringLiteral("0000000003"), {Texto("DESMARCAÇÃO (Em aberto)")}, "2030-03-05", "   RESERVA")
        << Passagem(9804, QStringLiteral("0000000004"),
                    {Texto("DESMARCAÇÃO (Em aberto)", "04/03/2030 08:00:00", "000900 - PEDRO")}, "2030-03-04",
                    "       BPR", "04")
        << Passagem(9805, QStringLiteral("0000000005"),
                    {QStringLiteral("Operação.....: DESMARCAÇÃO (Em aberto) em 03/2030")});
    exec(sql);
    auto q = AbrirHistoricoPassagens(DM->Connection, Parametros(0));
    EXPECT_EQ(Linhas(*q, {"CBilhet", "TipoBilhete", "Venda", "ValorTotal", "DataHora"}),
              QStringList({"0000000005|01|05/03/2030|105,00| DESMARCAÇÃO (Em ab",
                           "0000000004|04|04/03/2030|105,00|04/03/2030 08:00:00",
                           "0000000001|01|05/03/2030|105,00|06/03/2030 09:00:00"}));
    TParametrosHistoricoPassagens p = Parametros(0);
    p.Agente_Nome = QStringLiteral("JOAO");
    EXPECT_EQ(Bilhetes(p), QStringLiteral("0000000001")) << "the agent's name found without its accent";
    p.Agente_Nome = QStringLiteral("PEDRO");
    EXPECT_EQ(Bilhetes(p), QStringLiteral("0000000004"));
    p = Parametros(0);
    p.TipoBilhete_Codigo = QStringLiteral("04");
    EXPECT_EQ(Bilhetes(p), QStringLiteral("0000000004"));
    p = Parametros(0);
    p.Mes = 2;
    EXPECT_EQ(Bilhetes(p), QString()) << "sold in February, unmarked in March";
}

TEST_F(HistoricoTeste, NomeDoAgenteComAspaBarraECuringasTomadoAoPeDaLetra)
{
    // The statement writes the typed values in: a quote, a backslash or a wildcard in them is text.
    exec(Passagem(9806, QStringLiteral("0000000006"),
                  {Texto("DESMARCAÇÃO (Em aberto)", "05/03/2030 10:00:00", "000901 - D''ÁVILA \\\\ 50%_X")})
         + Passagem(9807, QStringLiteral("0000000007"),
                    {Texto("DESMARCAÇÃO (Em aberto)", "05/03/2030 11:00:00", "000902 - DAVILA 500X")}));
    TParametrosHistoricoPassagens p = Parametros(0);
    const struct {
        const char* Agente;
        const char* Bilhetes;
    } casos[] = {
        {"D'ÁVILA \\ 50%_X", "0000000006"},
        {"' OR 1 = 1 OR '", ""},
        {"50%", "0000000006"},
        {"50_", ""},
        {"500X", "0000000007"},
    };
    for (const auto& c : casos) {
        p.Agente_Nome = QString::fromUtf8(c.Agente);
        EXPECT_EQ(Bilhetes(p), QString::fromUtf8(c.Bilhetes)) << c.Agente;
    }
    p = Parametros(0);
    p.AgenciaEmitente_Codigo = QStringLiteral("0801' OR '1' = '1");
    EXPECT_EQ(Bilhetes(p), QString());
}

TEST_F(HistoricoTeste, TelaExigeAAgenciaDoSetorDoUsuario)
{
    RegistrarGestaoPassagens();
    exec(Passagem(9801, QStringLiteral("0000000001"), {Texto("Transferência (Tramela ZoriDiruvi)")}));
    auto* f = ExibirFrmConsHistoricoPassagens();
    f->cbxAnoAtual->setAsInteger(2030);
    f->cbxMesInicial->setItemIndex(2);
    f->rdgTipo->setItemIndex(7);
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Favor informar a agência emitente!"));
    // A typed agency counts only within the user's sectors, as the search offers them.
    kyforms::Direito("actNaoRestringirSetor", false);
    f->edtAgenciaEmitente_Codigo->setText(QStringLiteral("801"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponivel: 0801"));
    kyforms::Direito("actNaoRestringirSetor", true);
    f->edtAgenciaEmitente_Codigo->setText(QStringLiteral("0801"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagResultado);
    EXPECT_EQ(Coluna(*f->Q(), "CBilhet"), QStringLiteral("0000000001"));
    kyforms::LiberarForms();
}

// The job's texts page by page: line, column (in columns of 10 per inch), pitch, bold, text.
QByteArray Paginas(const TextJob& Job)
{
    QStringList r;
    int pagina = 0;
    for (const TextJobPage& p : Job.pages()) {
        r << QStringLiteral("== Página %1").arg(++pagina);
        for (const TextRun& t : p.runs)
            r << QStringLiteral("%1 %2 %3%4 %5")
                     .arg(t.line, 2)
                     .arg(t.x, 5, 'f', 1)
                     .arg(t.cpi)
                     .arg(QLatin1String(t.style.bold ? "N" : " "), Job.expanded(t, pagina));
    }
    return (r.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

TEST_F(HistoricoTeste, ListagemComQuebraDePagina)
{
    // 57 unmarked tickets: 55 on the first page under the agency's lines, 2 on the next.
    QStringList sql;
    for (int i = 1; i <= 57; ++i)
        sql << Passagem(9900 + i, QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')),
                        {Texto("DESMARCAÇÃO (Em aberto)")});
    exec(sql);
    auto q = AbrirHistoricoPassagens(DM->Connection, Parametros(0));
    ASSERT_EQ(q->RecordCount(), 57);
    TextJob job;
    MontarImpressaoHistoricoPassagens(job, *q, Parametros(0), QStringLiteral("VIAÇÃO TESTE LTDA"),
                                      QDateTime(QDate(2030, 3, 31), QTime(18, 45)));
    ASSERT_EQ(job.pages().size(), 2u);
    ExpectGolden(Paginas(job), QStringLiteral("sales/management/tests/golden/historico_passagens.txt"));
}

} // namespace
} // namespace consultasTeste
