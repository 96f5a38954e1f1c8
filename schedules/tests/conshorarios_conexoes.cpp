// Connections and the lookup's routines over the sales engines' fare network: São Paulo 0001 (km
// 0, standard time) - Ponta Grossa 0004 (km 300, 240 min) - Curitiba 0002 (km 400, 330 min), both
// an hour behind. Trip 1 leaves 0001 at 08:00; trip 2 leaves 0004 at 14:00 and reaches 0002 at
// 15:30. The connection rides 0001-0004 on trip 1 and 0004-0002 on trip 2.

#include "../../sales/engines/tests/engines_support.h"

#include "ConexoesHorario.h"
#include "KyQuery.h"
#include "uConexaoSql.h"

namespace {

// The fixture puts two trips of one line into the sales fare network, and the tests read them back
// through the SQL fragments, stored procedures and functions that deal with connections. SetUp
// stores schedules and trips but no connection, so a test that needs one calls conexao() first.
// The procedure tests then run a CALL and read its result from a table with the procedure's name.
// Expected values follow from the stop times and kilometres of the network, so changing a seeded
// row shifts figures in several tests.
class ConexaoTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        exec(redeTarifas());
        QStringList sql;
        // The last column is the stop whose clock HoraSaida follows: 08:00 is São Paulo time for
        // schedule 1, while 14:00 is Ponta Grossa time for schedule 2. TempoTotal in ViagemItem
        // counts minutes from each trip's own start, so stop 14 stands at 330 on trip 1 but at 90
        // on trip 2.
        sql << QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, Confirmado,"
                              " Seccionamento_Id_Referencia) VALUES (1, 1, 'Ida', '08:00', 1, 1, 1),"
                              " (2, 1, 'Ida', '14:00', 1, 1, 4)")
            << QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, ObsInicial) VALUES (902, '2024-01-01', 'X')")
            << QStringLiteral("INSERT INTO HorarioItem (Id, Horario_Id, ComplementoRota_Id) VALUES (1, 1, 11),"
                              " (2, 1, 13), (3, 1, 14)")
            << QStringLiteral("INSERT INTO HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id) VALUES (1, 902), (2, 902),"
                              " (3, 902)")
            << QStringLiteral("INSERT INTO Viagem (Id, Horario_Id, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                              " VALUES (1, 1, '2024-03-01', '08:00', 1, 1), (2, 2, '2024-03-01', '14:00', 1, 1)")
            << QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES (1, 11, 0),"
                              " (1, 13, 240), (1, 14, 330), (2, 13, 0), (2, 14, 90)");
        exec(sql);
    }

    // A confirmed connection over both trips, the first stretch issuing the receipt; its id.
    static int conexao(bool confirmado = true)
    {
        // The connection goes in before its stretches, which refer to it. Its id is fixed at 1, so
        // a test calls this once.
        exec({QStringLiteral("INSERT INTO HorarioConexao (Id, Matriz, Confirmado) VALUES (1, 1, %1)")
                  .arg(confirmado ? 1 : 0),
              QStringLiteral("INSERT INTO HorarioConexaoTrecho (HorarioConexao_Id, Viagem_Id, Seccionamento_Id_Inicial,"
                             " Seccionamento_Id_Final, EmitirDescto) VALUES (1, 1, 1, 4, 1), (1, 2, 4, 2, 0)")});
        return 1;
    }

    static Variant valor(const QString& sql, const SqlBinds& binds = {})
    {
        return KyScalar(DM->Connection, sql, binds);
    }
};

// Connection 5 has no stretches and shows what the derived values give when there is nothing to
// derive from; connection 1 then shows the filled case.
TEST_F(ConexaoTest, ValoresDerivadosESituacao)
{
    exec({QStringLiteral("INSERT INTO HorarioConexao (Id, Matriz, Confirmado) VALUES (5, 1, 0)")});
    // The fragments are evaluated as a select column over HorarioConexao, under its plain table
    // name, so that they can tie themselves to the current connection's row.
    const auto derivado = [](const QString& expressao, int id) {
        return valor(QStringLiteral("SELECT %1 FROM HorarioConexao WHERE HorarioConexao.Id = :Id").arg(expressao),
                     {{"Id", id}});
    };
    EXPECT_EQ(derivado(conexaosql::Trecho(), 5).toString(), QStringLiteral("? x ?"));
    EXPECT_TRUE(derivado(conexaosql::PrimeiroTrecho(QStringLiteral("Viagem.DataSaida")), 5).isNullOrUnassigned());
    EXPECT_TRUE(SituacaoAtualConexao(DM->Connection, 5).isEmpty());

    IncluirSituacaoConexao(DM->Connection, 5, QStringLiteral("Normal"), QStringLiteral("Sistema"), 57);
    // The current situation is compared without regard to case, so "normal" is refused while
    // "Normal" is in force.
    EXPECT_EQ(erroDe([] { IncluirSituacaoConexao(DM->Connection, 5, QStringLiteral("normal"), QString(), 57); }),
              QStringLiteral("Esta situação já está ativa."));
    IncluirSituacaoConexao(DM->Connection, 5, QStringLiteral("Bloqueada"), QStringLiteral("Motivo"), 57);
    EXPECT_EQ(SituacaoAtualConexao(DM->Connection, 5), QStringLiteral("Bloqueada"));
    // Each accepted change adds a row and keeps the earlier one: Normal and Bloqueada make 2, and
    // the refused repeat left nothing behind.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM HorarioConexaoSituacao WHERE HorarioConexao_Id = 5"
                                   " AND Usuario_Id = 57 AND DataRegistro = CURRENT_DATE AND HoraRegistro IS NOT NULL"))
                  .toInt(),
              2);

    conexao();
    // The label joins the first stretch's origin to the last stretch's destination: 1 to 4 and 4
    // to 2 give Tietê and Curitiba, without the change at Ponta Grossa.
    EXPECT_EQ(derivado(conexaosql::Trecho(), 1).toString(), QStringLiteral("Rodoviária Tietê x Rodoviária Curitiba"));
    EXPECT_EQ(derivado(conexaosql::PrimeiroTrecho(QStringLiteral("Linha.Codigo")), 1).toString(),
              QStringLiteral("00010"));
    // Both trips belong to the same line, so the line code cannot tell the stretches apart; 08:00
    // rather than 14:00 proves the first one was picked.
    EXPECT_EQ(derivado(conexaosql::PrimeiroTrecho(QStringLiteral("Horario.HoraSaida")), 1).toDateTime(),
              TDateTime::fromTime(8, 0));
    // The stretches hang on their connection.
    EXPECT_FALSE(erroDe([] { exec({QStringLiteral("DELETE FROM HorarioConexao WHERE Id = 1")}); }).isEmpty());
}

// The schedule search lists a connection as one row on its first trip, from the boarding at the
// origin to the arrival of the last trip at the destination, on the first trip's clock (São Paulo):
// 15:30 in Curitiba is 16:30 there, 510 minutes after 08:00.
TEST_F(ConexaoTest, ConsHorariosComConexao)
{
    conexao();
    // The procedure runs again on every call, because a change to the connection shows in the
    // result table only after a new CALL.
    const auto linhas = [] {
        KyExecSQL(DM->Connection, QStringLiteral("CALL Proc_ConsHorarios('2024-03-01', '0001', '0002', '', '', 1, 1, 1,"
                                                 " 1, 1, NULL, NULL, NULL)"));
        // Trip 1 also runs from 0001 to 0002 by itself; filtering on the connection keeps any such
        // row out of the counts.
        return KyOpenQuery(DM->Connection,
                           QStringLiteral("SELECT Viagem_Id, Descricao, HoraViagem, DataChegada, HoraChegada,"
                                          " TempoViagem, Linha_Codigo FROM Proc_ConsHorarios WHERE Conexao_Id = 1"));
    };
    auto q = linhas();
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("Viagem_Id").AsInteger(), 1);
    EXPECT_EQ(q->FieldByName("Descricao").AsString(), QStringLiteral("Rodoviária Tietê x Rodoviária Curitiba"));
    EXPECT_EQ(q->FieldByName("HoraViagem").AsDateTime(), TDateTime::fromTime(8, 0));
    EXPECT_EQ(q->FieldByName("DataChegada").AsDateTime(), TDateTime::fromDate(2024, 3, 1));
    EXPECT_EQ(q->FieldByName("HoraChegada").AsDateTime(), TDateTime::fromTime(16, 30));
    // The total includes the wait: 240 minutes to Ponta Grossa, 180 there from 11:00 to 14:00
    // local time, and 90 on trip 2 make 510.
    EXPECT_EQ(q->FieldByName("TempoViagem").AsInteger(), 510);
    EXPECT_EQ(q->FieldByName("Linha_Codigo").AsString(), QStringLiteral("00010"));

    // The latest situation decides: Cancelada hides the connection and a later Normal brings it
    // back.
    IncluirSituacaoConexao(DM->Connection, 1, QStringLiteral("Cancelada"), QString(), 57);
    EXPECT_EQ(linhas()->RecordCount(), 0) << "cancelled";
    IncluirSituacaoConexao(DM->Connection, 1, QStringLiteral("Normal"), QString(), 57);
    EXPECT_EQ(linhas()->RecordCount(), 1);
    // The situation is still Normal here, so confirmation is a separate condition for being
    // listed.
    exec({QStringLiteral("UPDATE HorarioConexao SET Confirmado = 0")});
    EXPECT_EQ(linhas()->RecordCount(), 0) << "pending";
    // Confirmation is restored first, so that only the changed destination can explain the empty
    // result. The last stretch now ends at stop 4, not at the 0002 searched for.
    exec({QStringLiteral("UPDATE HorarioConexao SET Confirmado = 1"),
          QStringLiteral("UPDATE HorarioConexaoTrecho SET Seccionamento_Id_Final = 4")});
    EXPECT_EQ(linhas()->RecordCount(), 0) << "alights elsewhere";
}

TEST_F(ConexaoTest, TrechosDaConexao)
{
    conexao();
    // A valid ticket of trip 1 with its service fee and a discount, and a cancelled one.
    exec({QStringLiteral(
              "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodLin, Sentido, Saida, HorInic,"
              " Poltrona, TipoBilh, SitBilh, Tarifa, TaxaEmb) VALUES (1, '00001', ' M1 ', ' S1', '10', '00010',"
              " '1', '2024-03-01', '08:00', '03', '01', 'N', 45, 5), (2, '00001', 'M1', 'S1', '11', '00010', '1',"
              " '2024-03-01', '08:00', '04', '01', 'C', 45, 5)"),
          QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TaxaServicoValor) VALUES (1, 2)"),
          QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                         " ValorDesconto) VALUES (1, '00001', 'M1', 'S1', '10', 'Efetivo', 3)")});
    // Origin and destination are passed as stop ids here, whereas Proc_ConsHorarios takes the
    // codes '0001' and '0002'.
    KyExecSQL(DM->Connection, QStringLiteral("CALL Proc_ConsHorariosConexoesViagens(:C, :O, :D)"),
              {{"C", 1}, {"O", 1}, {"D", 2}});
    auto q = KyOpenQuery(DM->Connection, QStringLiteral("SELECT * FROM Proc_ConsHorariosConexoesViagens"));
    ASSERT_EQ(q->RecordCount(), 2);
    struct Trecho {
        int viagem;
        const char *origem, *destino;
        int tempo;
        const char *receita, *km;
    };
    // Revenue of trip 1 is 45 fare + 5 boarding tax + 2 service fee - 3 discount = 49; the
    // cancelled ticket adds nothing, and trip 2 has no tickets. The discount is found although the
    // ticket's model and series are padded with spaces. Time covers only the stretch ridden, but
    // kilometres cover the whole trip: 400 for trip 1, though the passenger leaves it at km 300.
    const Trecho esperados[] = {{1, "0001", "0004", 240, "49", "400"}, {2, "0004", "0002", 90, "0", "100"}};
    for (const Trecho& e : esperados) {
        EXPECT_EQ(q->FieldByName("Viagem_Id").AsInteger(), e.viagem);
        // Both rows expect 1 although the second stretch was stored with EmitirDescto 0, so the
        // value belongs to the connection and not to the row's own stretch.
        EXPECT_EQ(q->FieldByName("Conexao_ViagemEmiteDescto").AsInteger(), 1);
        EXPECT_EQ(q->FieldByName("Origem_Codigo").AsString(), QLatin1String(e.origem));
        EXPECT_EQ(q->FieldByName("Destino_Codigo").AsString(), QLatin1String(e.destino));
        EXPECT_EQ(q->FieldByName("TipoVeiculo_Categoria").AsString(), QStringLiteral("01"));
        EXPECT_EQ(q->FieldByName("Viagem_Tempo").AsInteger(), e.tempo) << e.viagem;
        EXPECT_EQ(q->FieldByName("Viagem_ReceitaTotal").AsCurrency(), reais(e.receita)) << e.viagem;
        EXPECT_EQ(q->FieldByName("Viagem_KmPercursoTotal").AsCurrency(), reais(e.km)) << e.viagem;
        // Rows are matched to the expected entries by position, trip 1 before trip 2.
        q->Next();
    }
}

// The empty expectations cover a stop or trip that yields no value, such as trip 99, which does
// not exist. Trip 2 counts only its own part of the line, 400 - 300 = 100 km, and its 14:00 plus
// 90 minutes needs no clock change, since both its stops share one.
TEST_F(ConexaoTest, FuncoesDeKmEHora)
{
    struct Caso {
        const char* sql;
        const char* esperado;
    };
    // Ponta Grossa is 240 minutes after São Paulo's 08:00, an hour behind: 11:00 there.
    const Caso casos[] = {
        {"SELECT Func_LinhaKmPercurso('00010', '0004', 'Ida')", "300.00"},
        {"SELECT Func_LinhaKmPercurso('00010', '0003', 'Ida')", ""},
        {"SELECT Func_ViagemKmTotal(1)", "400.00"},
        {"SELECT Func_ViagemKmTotal(2)", "100.00"},
        {"SELECT Func_ViagemKmTotal(99)", ""},
        {"SELECT Func_ViagemSaidaLocal(1, 4)", "2024-03-01 11:00:00"},
        {"SELECT Func_ViagemSaidaLocal(2, 2)", "2024-03-01 15:30:00"},
        {"SELECT Func_HorarioSaidaLocal(1, '2024-03-01', 4)", "2024-03-01 11:00:00"},
        {"SELECT Func_HorarioSaidaLocal(1, '2024-03-01', 1)", "2024-03-01 08:00:00"},
        {"SELECT Func_HorarioSaidaLocal(1, '2024-03-01', 3)", ""},
    };
    // Adding 7 skips the leading "SELECT ", so every case must begin with exactly that text. The
    // rest is cast to CHAR, which lets decimals and date-times be compared as plain text, and a
    // null result reads as an empty string.
    for (const Caso& c : casos)
        EXPECT_EQ(valor(QString::fromLatin1("SELECT CAST((%1) AS CHAR)").arg(QLatin1String(c.sql + 7))).toString(),
                  QLatin1String(c.esperado))
            << c.sql;
}

} // namespace
