// The legacy ticket record: padded keys, seat and direction codes, type labels, history texts and
// the gratuity counts of a departure, on the private server.

#include "HistoricoPassagem.h"
#include "PassagemLegado.h"

#include "KyDmTeste.h"
#include "KyGolden.h"

namespace {

using kyforms::Contar;
using kyforms::DmDeTeste;
using kyforms::Lista;
using kyforms::Texto;
using namespace passagemLegado;

// Takes a list even for a single statement, so fixed rows go in as whole SQL texts. Values that
// need binding go through KyExecSQL instead, as in the key test below.
void exec(const QStringList& sql)
{
    KyTestDb::instance().exec(sql);
}

// GoogleTest builds a new fixture object for each test, while the data module obtained in SetUp is
// let go only once, after the last test of the suite. Tests may therefore share the module but
// must not count on rows left by another test.
class RegistroTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        DmDeTeste();
        // Needed before every test because several of them insert fixed ids into the same table:
        // id 5 is used both by the history test and by the gratuity rows. Leftover rows would also
        // show up in the unfiltered lists and in MAX(cOrdem).
        KyTestDb::instance().reset();
    }
};

// Builds each key from loosely typed texts, compares it with its stored form, writes it, and reads
// all the rows back. The widths are 5, 10, 5 and 10. Codigo and Bilhete are filled with zeros on
// the left, Modelo and Serie with blanks.
TEST_F(RegistroTest, KeysAreStoredPaddedAndFoundBackFromTheTextsAsTyped)
{
    // guardada holds the four stored parts joined by a bar, so that the leading blanks can be seen
    // and counted. For instance "D-1" takes two blanks to reach five characters, and "701" takes
    // seven to reach ten.
    struct Caso {
        const char *empresa, *modelo, *serie, *bilhete;
        const char* guardada;
    } casos[] = {
        {"16", "RESERVA", "99999", "12345", "00016|   RESERVA|99999|0000012345"},
        {"00016", "701", "D-1", "1", "00016|       701|  D-1|0000000001"},
        {" 1 ", " BPR ", " 1 ", " 123 ", "00001|       BPR|    1|0000000123"},
        // Longer than the width: the first characters.
        {"1234567", "MODELOLONGO1", "SERIE12", "12345678901", "12345|MODELOLONG|SERIE|1234567890"},
    };
    for (const Caso& c : casos) {
        // Outer blanks are dropped before the padding: " BPR " becomes three letters behind seven
        // blanks, and " 123 " becomes 0000000123. Longer texts are cut at the right, so
        // 12345678901 loses its final 1 and two long numbers sharing their first ten digits would
        // give the same key.
        const TChavePassagem k = TChavePassagem::De(QString::fromUtf8(c.empresa), QString::fromUtf8(c.modelo),
                                                    QString::fromUtf8(c.serie), QString::fromUtf8(c.bilhete));
        EXPECT_EQ(QStringList({k.Codigo, k.Modelo, k.Serie, k.Bilhete}).join(QLatin1Char('|')),
                  QString::fromUtf8(c.guardada))
            << c.modelo;
        // The rows are written in the order of the cases and without an Id, which is why the list
        // below can be ordered by Id and compared as one text. Binds supplies the four named
        // parameters.
        KyExecSQL(DM->Connection,
                  QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete) VALUES"
                                 " (:Codigo, :Modelo, :Serie, :Bilhete)"),
                  k.Binds());
    }
    // Blanks on the left survive the round trip through the server.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT_WS('|', Codigo, Modelo, Serie, Bilhete) FROM RoDaz.MVDQA50 ORDER BY Id")),
        QStringLiteral("00016|   RESERVA|99999|0000012345|00016|       701|  D-1|0000000001|"
                       "00001|       BPR|    1|0000000123|12345|MODELOLONG|SERIE|1234567890"));
    // The data module's lookups pad the same way, from a number too.
    const int reserva = Contar(QStringLiteral("SELECT Id FROM RoDaz.MVDQA50 WHERE Bilhete = '0000012345'"));
    // The number overload has to turn 12345 into 0000012345 to find the row. The expected id comes
    // from a query on Bilhete alone, which is enough because only the first case has that number.
    EXPECT_EQ(DM->PegarPassagemID(QStringLiteral("16"), QStringLiteral("RESERVA"), QStringLiteral("99999"), 12345),
              reserva);
    // Equality is on the stored form, so a key made from short texts and a number equals one made
    // from texts that are already padded. Padding an already padded text changes nothing.
    EXPECT_EQ(TChavePassagem::De(QStringLiteral("16"), QStringLiteral("RESERVA"), QStringLiteral("99999"), 12345),
              TChavePassagem::De(QStringLiteral("00016"), QStringLiteral("   RESERVA"), QStringLiteral("99999"),
                                 QStringLiteral("0000012345")));
    // Only the finding is checked here: the id is given by the server, so the test asks for a
    // positive one instead of a fixed value.
    EXPECT_GT(DM->PegarPassagemID(QStringLiteral("00016"), QStringLiteral("701"), QStringLiteral("D-1"), 1), 0);
}

// Covers the small code conversions and the three label tables. An unknown code gives a fallback
// label in those tables, not an error or an empty text.
TEST_F(RegistroTest, SeatDirectionSituationAndTypeCodes)
{
    // The number overload writes two digits, so 5 becomes "05". Zero is the exception and gives an
    // empty text, not "00", whereas the text overload below keeps a typed "00" as it is.
    EXPECT_EQ(PoltronaPassagem(5), QStringLiteral("05"));
    EXPECT_EQ(PoltronaPassagem(46), QStringLiteral("46"));
    EXPECT_EQ(PoltronaPassagem(0), QString()) << "an open ticket keeps no seat";
    // A seat given as text: one digit gains its zero, the rest stays as the row would keep it.
    for (const auto& [texto, guardada] : {std::pair{"3", "03"}, std::pair{" 7 ", "07"}, std::pair{"12", "12"},
                                          std::pair{"00", "00"}, std::pair{"SL", "SL"}, std::pair{"", ""}})
        EXPECT_EQ(PoltronaPassagem(QString::fromLatin1(texto)), QString::fromLatin1(guardada)) << texto;
    EXPECT_EQ(SentidoCodigo(QStringLiteral("Ida")), QStringLiteral("1"));
    EXPECT_EQ(SentidoCodigo(QStringLiteral("Volta")), QStringLiteral("2"));
    // A missing direction gives the same code as "Volta", so a caller that leaves it empty gets
    // the return trip and no error.
    EXPECT_EQ(SentidoCodigo(QString()), QStringLiteral("2"));
    // Only C and D close a ticket. S does not, although the gratuity test below leaves an S row
    // out of its counts, so the two conditions cannot stand in for each other.
    for (const char* s : {"C", "D"})
        EXPECT_TRUE(SituacaoEncerrada(QLatin1String(s))) << s;
    for (const char* s : {"N", "S", "E", ""})
        EXPECT_FALSE(SituacaoEncerrada(QLatin1String(s))) << s;

    // Both labels where two readers differ; the second one is the first elsewhere.
    const char* const rotulos[][3] = {
        {"01", "Normal", "Normal"},
        {"02", "Requisitada", "Requisitada"},
        {"03", "ALP", "ALP"},
        {"04", "Reserva", "Reserva"},
        {"05", "Passe livre", "Passe livre"},
        {"06", "Passe deficiente", "Passe"},
        {"07", "Normal", "Normal"},
        {"08", "Passe criança", "Criança"},
        {"09", "Passe auditor fiscal", "Conexão"},
        {"10", "Passe jovem", "Passe jovem"},
        {"11", "Idoso gratuita", "Idoso parcial"},
        {"12", "Televenda", "Televenda"},
        {"13", "Excesso de bagagem", "Excesso de bagagem"},
        {"14", "Cliente com desconto", "Cliente com desconto"},
        {"15", "Internet", "Internet"},
        {"16", "Passe militar", "Passe militar"},
        {"17", "Cortesia", "Cortesia"},
        {"18", "Estudante parcial", "Estudante parcial"},
        {"19", "Turismo", "Turismo"},
        {"20", "Ação 55 Anos", "Ação 55 Anos"},
        {"21", "Ação KIDS", "Ação KIDS"},
        {"22", "Passe deficiente 50%", "Passe deficiente 50%"},
        {"23", "Criança 10 anos", "Criança 10 anos"},
        {"24", "Multa de devolução", "Multa de devolução"},
        {"25", "Multa de remarcação", "Multa de remarcação"},
        {"26", "Passe militar", "Passe militar"},
        {"27", "Seguro viagem", "Seguro viagem"},
        {"28", "Desconhecido", "Desconhecido"},
        {"00", "Desconhecido", "Desconhecido"},
        {"1", "Desconhecido", "Desconhecido"},
        {"", "Desconhecido", "Desconhecido"},
    };
    // The code is compared as two-character text: "01" is Normal, but "1" is unknown. Labels are
    // not unique, as 01 and 07 share one and so do 16 and 26, so a code cannot be recovered from
    // its label.
    for (const auto& r : rotulos) {
        EXPECT_EQ(TipoBilheteDescricao(QString::fromUtf8(r[0])), QString::fromUtf8(r[1])) << r[0];
        EXPECT_EQ(TipoBilheteDescricaoAlternativa(QString::fromUtf8(r[0])), QString::fromUtf8(r[2])) << r[0];
    }
    // The voucher statement's variant of the same table, free and paid.
    const char* const voucher[][3] = {
        {"01", "Normal", "Normal"},
        {"11", "Idoso gratuito", "Idoso parcial"},
        {"16", "Passe militar", "Passe militar"},
        {"19", "Turismo", "Turismo"},
        {"20", "Desconhecido", "Desconhecido"},
        {"26", "Passe militar", "Passe militar"},
        {"27", "Desconhecido", "Desconhecido"},
        {"", "Desconhecido", "Desconhecido"},
    };
    // The flag is false for the second column and true for the third. Among these codes it changes
    // only 11, from "Idoso gratuito" to "Idoso parcial". The table is also narrower than the
    // ticket's: 20 and 27 have labels there and are unknown here.
    for (const auto& r : voucher) {
        EXPECT_EQ(TipoBilheteDescricaoVoucher(QString::fromUtf8(r[0]), false), QString::fromUtf8(r[1])) << r[0];
        EXPECT_EQ(TipoBilheteDescricaoVoucher(QString::fromUtf8(r[0]), true), QString::fromUtf8(r[2])) << r[0];
    }
}

// The common header of two history tests, returned by value so that each test chains its own
// departure and block onto it without touching the other's.
THistoricoPassagem confirmacao()
{
    return THistoricoPassagem(SHistoricoConfirmacao, QStringLiteral("0002"), QStringLiteral("CURITIBA"),
                              QStringLiteral("Z31"), QStringLiteral("MARIA"),
                              TDateTime::fromDateTime(2024, 5, 10, 14, 3, 7));
}

TEST_F(RegistroTest, AHistoryTextIsDottedLabelsJoinedByCrLfWithTheOperationAtCharacter16)
{
    // The block about the reserved ticket is a ready text made on its own, then handed to Bloco in
    // the chain below.
    const QString bloco = THistoricoPassagem::SubstituicaoReserva(
        TChavePassagem::De(QStringLiteral("16"), QStringLiteral("RESERVA"), QStringLiteral("99999"), 123));
    const QString texto = confirmacao()
                              .Partida(QStringLiteral("00010"), QStringLiteral("SAO PAULO=CURITIBA"),
                                       TDateTime::fromDateTime(2024, 5, 20, 8, 30, 45))
                              .Bloco(bloco)
                              .Texto();
    // The text is handed over as UTF-8 bytes, so accents and line ends are part of what the golden
    // file fixes.
    ExpectGolden(texto.toUtf8(), QStringLiteral("sales/tickets/tests/golden/historico_confirmacao.txt"));
    // indexOf counts from zero, so 15 is the sixteenth character: "Operação" has 8 characters,
    // then come 5 dots, a colon and a blank. The count is in QString characters; in UTF-8 bytes
    // the two accented letters would move the position to 17.
    EXPECT_EQ(texto.indexOf(SHistoricoConfirmacao), 15);

    // The replaced ticket's own text: the confirming ticket's key, trimmed, the number zero-filled;
    // a midnight server moment shows its date alone.
    const QString substituicao =
        THistoricoPassagem(SHistoricoSubstituicaoConfirmacao, QStringLiteral("0002"), QStringLiteral("CURITIBA"),
                           QStringLiteral("Z31"), QStringLiteral("MARIA"), TDateTime::fromDate(2024, 5, 10))
            .Bilhete(TChavePassagem::De(QStringLiteral("16"), QStringLiteral("BPR"), QStringLiteral("D-1"), 77))
            .Texto();
    // Labels are filled with dots to 13 characters before the colon, so "Usuário" takes six and
    // "Seccionamento" none. The model loses the blanks of its stored key, but the number keeps its
    // zeros. Lines are joined, not ended, by CrLf: nothing follows the last one.
    EXPECT_EQ(substituicao, QStringLiteral("Operação.....: Substituição de reserva (Tramela ZoriDiruvi)\r\n"
                                           "Seccionamento: 0002 - CURITIBA\r\n"
                                           "Usuário......: Z31 - MARIA\r\n"
                                           "Data e hora..: 10/05/2024 (Servidor)\r\n"
                                           "Empresa......: 00016\r\n"
                                           "Modelo.......: BPR\r\n"
                                           "Série........: D-1\r\n"
                                           "Bilhete......: 0000000077"));
    // These labels have 12 characters, one short of the width, and so get a single dot. An error
    // of one in the filling would show here first.
    EXPECT_EQ(THistoricoPassagem::Rotulo(QStringLiteral("Nova reserva")), QStringLiteral("Nova reserva.: "));
    EXPECT_EQ(THistoricoPassagem::Rotulo(QStringLiteral("Data expirar")), QStringLiteral("Data expirar.: "));
}

// Checks the step from one to two significant digits in the order column, where a number written
// without its zero or compared as text could go wrong.
TEST_F(RegistroTest, AHistoryAfterOrder09GetsOrder10WithItsTextIntact)
{
    // The history rows below carry the four key columns and no ticket id, so this row must hold
    // exactly the same padded values. The call under test receives only id 5 and has to reach
    // those rows from it.
    exec({QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete) VALUES"
                         " (5, '00016', '       701', '  D-1', '0000000001')")});
    QStringList anteriores;
    // Builds orders '01' to '09'; arg with width 2 and a zero as filler gives the leading zero. As
    // text, "10" sorts after "09" but before a bare "9", so the filler matters for finding the
    // highest order.
    for (int i = 1; i <= 9; ++i)
        anteriores << QStringLiteral("('00016', '       701', '  D-1', '0000000001', '%1', 'x')")
                          .arg(i, 2, 10, QLatin1Char('0'));
    exec({QStringLiteral("INSERT INTO RoDaz.MZVDA63 (cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp) VALUES ")
          + anteriores.join(QStringLiteral(", "))});
    const QString texto = confirmacao()
                              .Partida(QStringLiteral("00010"), QStringLiteral("SAO PAULO=CURITIBA"),
                                       TDateTime::fromDateTime(2024, 5, 20, 8, 30))
                              .Texto();
    DM->GravarHistoricoPassagem(5, texto);
    // The highest order must now be 10, which shows that the new row followed the nine and did not
    // take the place of one of them.
    EXPECT_EQ(Texto(QStringLiteral("SELECT MAX(cOrdem) FROM RoDaz.MZVDA63")), QStringLiteral("10"));
    // The stored text is compared whole, accents and CrLf included, against the one that was
    // passed in.
    EXPECT_EQ(Texto(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 WHERE cOrdem = '10'")), texto);
}

// A departure of line 00010 on 20/05/2024 at 08:30, outbound, and a ticket on it.
QString passagem(int id, const char* tipo, const char* tarifa, const char* poltrona = "'05'",
                 const char* situacao = "N", const char* viagem = "'2024-05-20'", const char* hora = "08:30",
                 const char* sentido = "1")
{
    // viagem and poltrona arrive as SQL, with their own quotes, so that a case can pass NULL; the
    // other texts are quoted here. The first arg fills both places of %1, so id 7 also gives
    // ticket number 0000000007. The second call then fills %2 to %8 in the order of its arguments,
    // which must follow the column list of the insert below.
    return QStringLiteral("(%1, '00001', '       BPR', '    1', LPAD(%1, 10, '0'), '00010', '%2', '2024-05-20', '%3',"
                          " %4, %5, '%6', %7, '%8')")
        .arg(id)
        .arg(QLatin1String(sentido), QLatin1String(hora), QLatin1String(viagem), QLatin1String(poltrona),
             QLatin1String(tipo), QLatin1String(tarifa), QLatin1String(situacao));
}

// Sets the wanted tickets among others that each miss one condition. Rows 1 to 10 all sit on seat
// 05, so the counts are of tickets, not of different seats.
TEST_F(RegistroTest, TheGratuitiesOfADepartureCountValidMarkedSeatsOnly)
{
    // Rows 11 to 17 are all type 11 with fare zero. Any of them let through by mistake would raise
    // the free elderly count above the 1 that row 5 gives.
    const QStringList linhas = {
        passagem(1, "06", "0"),
        passagem(2, "06", "10.00"), // disabled: free, paid
        passagem(3, "10", "0"),
        passagem(4, "10", "25.00"), // young: free, partial
        passagem(5, "11", "0"),
        passagem(6, "11", "12.50"), // elderly: free, partial
        passagem(7, "16", "0"),
        passagem(8, "26", "0"), // military
        passagem(9, "18", "20.00"),
        passagem(10, "18", "0"),                      // student: partial, free
        passagem(11, "11", "0", "'05'", "C"),         // cancelled
        passagem(12, "11", "0", "'06'", "S"),         // replaced
        passagem(13, "11", "0", "'07'", "N", "NULL"), // no boarding date
        passagem(14, "11", "0", "''"),
        passagem(15, "11", "0", "NULL"),                               // open tickets
        passagem(16, "11", "0", "'08'", "N", "'2024-05-20'", "09:30"), // another departure
        passagem(17, "11", "0", "'09'", "N", "'2024-05-20'", "08:30", "2"),
        passagem(18, "01", "80.00"),
    };
    exec({QStringLiteral(
              "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodLin, Sentido, Saida, HorInic,"
              " Viagem, Poltrona, TipoBilh, Tarifa, SitBilh) VALUES ")
          + linhas.join(QStringLiteral(", "))});
    // "Ida" has to become direction code 1 and the moment has to be split into date and time: row
    // 16 differs only by its hour, row 17 only by its direction.
    const TGratuidades g = Gratuidades(DM->Connection, QStringLiteral("00010"), QStringLiteral("Ida"),
                                       TDateTime::fromDateTime(2024, 5, 20, 8, 30));
    // Row 1 alone: the paid ticket of the same type, row 2, must not be added to the free ones.
    EXPECT_EQ(g.Deficiente, 1);
    EXPECT_EQ(g.Jovem, 1);
    EXPECT_EQ(g.JovemParcial, 1);
    EXPECT_EQ(g.Idoso, 1) << "12.50 is a partial elderly ticket";
    EXPECT_EQ(g.IdosoParcial, 1);
    // Types 16 and 26 are added together, from rows 7 and 8.
    EXPECT_EQ(g.Militar, 2);
    // Only row 9, with a fare of 20.00. The student ticket with fare zero, row 10, is left out of
    // the partial count.
    EXPECT_EQ(g.EstudanteParcial, 1);

    // A report staging the counts: the open ticket's empty seat must not meet a number conversion,
    // which strict mode refuses inside a write.
    KyExecSQL(DM->Connection, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS Gratuidades"));
    // A temporary table belongs to the connection that made it, so the insert and the final
    // reading have to go over that same connection.
    KyExecSQL(DM->Connection,
              QStringLiteral("CREATE TEMPORARY TABLE Gratuidades (Sentido VARCHAR(1), Idoso INT, Militar INT)"));
    // The two fragments take the alias of the ticket table. The column fragment follows
    // "P.Sentido," directly, so it must bring no comma at its start, and it has to name its
    // results QtdIdoso and QtdMilitar for the outer select.
    KyExecSQL(DM->Connection,
              QStringLiteral("INSERT INTO Gratuidades (Sentido, Idoso, Militar)"
                             " SELECT G.Sentido, G.QtdIdoso, G.QtdMilitar FROM (SELECT P.Sentido,")
                  + SqlGratuidadesColunas(QStringLiteral("P")) + QStringLiteral(" FROM RoDaz.MVDQA50 AS P WHERE ")
                  + SqlPassagemMarcada(QStringLiteral("P")) + QStringLiteral(" GROUP BY P.Sentido) AS G"));
    // Nothing here filters by line or hour, so the 09:30 ticket counts too: direction 1 has rows 5
    // and 16 as elderly and 7 and 8 as military. Direction 2 has row 17 alone. Its military count
    // must be 0 and not NULL, since CONCAT_WS skips a NULL and would give "2/1".
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('/', Sentido, Idoso, Militar) FROM Gratuidades ORDER BY Sentido")),
              QStringLiteral("1/2/2|2/1/0"));
}

} // namespace
