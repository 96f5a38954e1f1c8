// The transfer as the bulk transfer between departures runs it: one date each side, the moved
// tickets taking the destination's date with Linha following CodLin and the category sold kept,
// their pending BP-e emissions (and those of their linked tickets) dropped in the same
// transaction, the history text, an emptied new seat refused in both transfers, and a failure
// inside the commit leaving every row as it was.

#include "KyGolden.h"

#include "transferencia_apoio.h"

#include <QRegularExpression>

namespace transferencia {
namespace {

using kyforms::Erro;

class Horario : public TransferenciaTeste {
protected:
    static QString Bilhete(const char* numero)
    {
        return Texto(QStringLiteral("SELECT CONCAT_WS('/', CodLin, Linha, Sentido, Empresa, Poltrona,"
                                    " DATEDIFF(Saida, CURRENT_DATE), TIME_FORMAT(HorInic, '%H:%i'),"
                                    " DATEDIFF(Viagem, CURRENT_DATE), TIME_FORMAT(HorPart, '%H:%i'), CodEmb, Desemb,"
                                    " Categ) FROM RoDaz.MVDQA50 WHERE Bilhete = LPAD(:B, 10, '0')"),
                     {{"B", QString::fromLatin1(numero)}});
    }
    static QString Emissoes()
    {
        return Lista(QStringLiteral("SELECT RIGHT(P.Bilhete, 3) FROM qbx.bpeagenteemissaovoucher E"
                                    " JOIN RoDaz.MVDQA50 P ON P.Id = E.MVDQA50_Id ORDER BY P.Bilhete"));
    }
    static QString Historicos()
    {
        return Lista(QStringLiteral("SELECT CONCAT(RIGHT(cBilhet, 3), ':', cOrdem) FROM RoDaz.MZVDA63"
                                    " ORDER BY cBilhet, cOrdem"));
    }
    // Tomorrow's 08:00 to the 10:00 of the day after, one date each.
    static void UmaData(TTransferenciaViagem& t)
    {
        t.Opcoes = {.DataUnica = true,
                    .GravarCategoria = false,
                    .VerificarPoltronaVenda = false,
                    .ExcluirEmissaoPendente = true};
        t.Origem = {QStringLiteral("00100"), QStringLiteral("Ida"), Data(1), Data(1), TDateTime::fromTime(8, 0)};
        t.Destino = {QStringLiteral("00100"), QStringLiteral("Ida"), Data(2), Data(2), TDateTime::fromTime(10, 0)};
    }
    // 101 with its child 110 on seat 05 and 102, tomorrow at 08:00; 201 already on the 10:00 of
    // the day after; 104 stays. Each but 102 has a pending emission; 101 a stale Linha and another
    // category than the destination's vehicle.
    void Fixture()
    {
        const int p101 = Passagem({.Bilhete = "101", .Poltrona = "05"});
        const int crianca = Passagem({.Bilhete = "110", .Poltrona = "05", .Tipo = "08"});
        Passagem({.Bilhete = "102", .Poltrona = "06"});
        const int p104 = Passagem({.Bilhete = "104", .Poltrona = "08"});
        const int p201 = Passagem({.Bilhete = "201", .Hora = "10:00", .Dias = 2, .Poltrona = "01"});
        Exec(QStringLiteral(
                 "INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada) VALUES (:P, :C)"),
             {{"P", p101}, {"C", crianca}});
        Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET Linha = '00999', Categ = 'LE' WHERE Id = :Id"), {{"Id", p101}});
        for (int id : {p101, crianca, p104, p201})
            Exec(QStringLiteral("INSERT INTO qbx.bpeagenteemissaovoucher (MVDQA50_Id) VALUES (:Id)"), {{"Id", id}});
    }
};

TEST_F(Horario, UmaDataColunasEEmissoes)
{
    Fixture();
    TTransferenciaViagem t(kyforms::DmDeTeste());
    UmaData(t);
    Carregar(t, {QStringLiteral("101"), QStringLiteral("102")});
    // The moved rows are on the destination's date, and the list shows no date.
    TKyClientDataSet& d = t.cdsPasDestino();
    ASSERT_EQ(d.RecordCount(), 3);
    for (d.First(); !d.Eof(); d.Next())
        EXPECT_EQ(d.FieldByName("DataSaida").AsDateTime().datePart(), Data(2));
    EXPECT_FALSE(d.FieldByName("DataSaida").Visible());
    EXPECT_FALSE(d.FieldByName("DataViagem").Visible());
    Editar(t, "101", "NovaPoltrona", QStringLiteral("12"));
    Dialogos dl;
    ASSERT_TRUE(t.PrepararTransferencia(dl));
    EXPECT_TRUE(t.GravarTransferencia().isEmpty());

    // Linha follows CodLin, the category sold stays, the destination's date and time.
    EXPECT_EQ(Bilhete("101"), QStringLiteral("00100/00100/1/01/12/2/10:00/2/10:00/0001/0002/LE"));
    EXPECT_EQ(Bilhete("110"), QStringLiteral("00100/00100/1/01/12/2/10:00/2/10:00/0001/0002/CV"));
    EXPECT_EQ(Bilhete("102"), QStringLiteral("00100/00100/1/01/06/2/10:00/2/10:00/0001/0002/CV"));
    EXPECT_EQ(Bilhete("104"), QStringLiteral("00100/00100/1/01/08/1/08:00/1/08:00/0001/0002/CV"));
    EXPECT_EQ(Bilhete("201"), QStringLiteral("00100/00100/1/01/01/2/10:00/2/10:00/0001/0002/CV"));
    // The moved ticket's and its child's emissions go; the untouched tickets keep theirs.
    EXPECT_EQ(Emissoes(), QStringLiteral("104|201"));
    EXPECT_EQ(Historicos(), QStringLiteral("101:01|102:01|110:01"));

    QString texto = Texto(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 WHERE cBilhet = '0000000101'"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 WHERE cBilhet = '0000000110'")), texto);
    const QStringList linhas = texto.split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 24);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Data e hora\\.\\.: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d "
                                                  "\\(Servidor\\)$"))
                    .match(linhas[3])
                    .hasMatch())
        << linhas[3].toStdString();
    texto.replace(linhas[3], QStringLiteral("Data e hora..: <AGORA> (Servidor)"));
    texto.replace(Dia(1), QStringLiteral("<AMANHA>"));
    texto.replace(Dia(2), QStringLiteral("<DEPOIS>"));
    ExpectGolden(texto.toUtf8(), QStringLiteral("trips/tests/golden/transferencia_horario_historico.txt"));
}

// The bulk transfer compares seats among the listed tickets only: a seat of the destination's
// taken by another ticket type on an overlapping stretch does not refuse the move.
TEST_F(Horario, TiposDiferentesNaMesmaPoltrona)
{
    Passagem({.Bilhete = "101", .Poltrona = "05"});
    Passagem({.Bilhete = "201", .Hora = "10:00", .Dias = 2, .Poltrona = "05", .Tipo = "04"});
    TTransferenciaViagem t(kyforms::DmDeTeste());
    UmaData(t);
    Carregar(t, {QStringLiteral("101")});
    Dialogos dl;
    ASSERT_TRUE(t.PrepararTransferencia(dl));
    EXPECT_TRUE(t.GravarTransferencia().isEmpty());
    EXPECT_EQ(Bilhete("101"), QStringLiteral("00100/00100/1/01/05/2/10:00/2/10:00/0001/0002/CV"));
}

// A row to be written whose new seat was emptied is refused, in the bulk transfer and the trip
// transfer, on the verification and on a commit called straight; a destination ticket without a
// seat, left as it is, passes.
TEST_F(Horario, NovaPoltronaVaziaRecusada)
{
    Passagem({.Bilhete = "101", .Poltrona = "05"});
    Passagem({.Bilhete = "102", .Poltrona = "06"});
    Passagem({.Bilhete = "201", .Hora = "10:00", .Dias = 2, .Poltrona = "07"});
    Passagem({.Bilhete = "202", .Hora = "10:00", .Dias = 2, .Poltrona = ""});
    const QString recusa = QStringLiteral("O campo 'Nova poltrona' não pode ficar em branco.");
    struct Caso {
        const char* caso;
        bool bulk;
        const char* bilhete; // the row emptied
    };
    for (const Caso& c : {Caso{"movida, em lote", true, "101"}, Caso{"do destino, em lote", true, "201"},
                          Caso{"movida, entre viagens", false, "101"}}) {
        SCOPED_TRACE(c.caso);
        TTransferenciaViagem t(kyforms::DmDeTeste());
        if (c.bulk)
            UmaData(t);
        else
            Partidas(t, 1, 1);
        Carregar(t, {QStringLiteral("101"), QStringLiteral("102")});
        Dialogos dl;
        EXPECT_TRUE(t.Verificar(false, dl));
        Editar(t, c.bilhete, "NovaPoltrona", QString());
        t.cdsPasDestino().First();
        EXPECT_EQ(Erro([&] { t.Verificar(false, dl); }), recusa);
        EXPECT_EQ(t.cdsPasDestino().FieldByName("Bilhete").AsString().right(3), QLatin1String(c.bilhete));
        EXPECT_EQ(Erro([&] { t.PrepararTransferencia(dl); }), recusa);
        EXPECT_EQ(Erro([&] { t.GravarTransferencia(); }), recusa);
        EXPECT_EQ(Historicos(), QString());
        EXPECT_EQ(Bilhete("101"), QStringLiteral("00100/00100/1/01/05/1/08:00/1/08:00/0001/0002/CV"));
    }
}

// A failure inside the commit (here the emissions' delete, the last step) rolls back every ticket,
// history entry and emission of the batch.
TEST_F(Horario, FalhaNoFimNadaMuda)
{
    Fixture();
    Exec(QStringLiteral("CREATE TRIGGER qbx.TesteFalhaEmissao BEFORE DELETE ON qbx.bpeagenteemissaovoucher"
                        " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'"));
    const QString antes = Lista(QStringLiteral("SELECT CONCAT_WS('/', Bilhete, CodLin, Linha, Poltrona, Saida, HorInic,"
                                               " Viagem, HorPart, CodEmb, Desemb, Categ) FROM RoDaz.MVDQA50"
                                               " ORDER BY Bilhete"));
    TTransferenciaViagem t(kyforms::DmDeTeste());
    UmaData(t);
    Carregar(t, {QStringLiteral("101"), QStringLiteral("102")});
    Dialogos dl;
    ASSERT_TRUE(t.PrepararTransferencia(dl));
    EXPECT_TRUE(Erro([&] { t.GravarTransferencia(); }).value_or(QString()).contains(QStringLiteral("falha de teste")));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('/', Bilhete, CodLin, Linha, Poltrona, Saida, HorInic, Viagem,"
                                   " HorPart, CodEmb, Desemb, Categ) FROM RoDaz.MVDQA50 ORDER BY Bilhete")),
              antes);
    EXPECT_EQ(Historicos(), QString());
    EXPECT_EQ(Emissoes(), QStringLiteral("101|104|110|201"));
}

} // namespace
} // namespace transferencia
