// The integrated transport systems over the real tables: the periods of a system's line that may
// not overlap unless cancelled, "Completar vigências" all or nothing, "Todas" adding each serving
// line once, the state list of a company that stops being by state, and a system deleted with
// everything under it but its users.

#include "KyAppInit.h"
#include "KyDBGrid.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "SistemasIntegrados.h"
#include "uAbridores.h"
#include "uCadSistemaIntegrado.h"
#include "uCadastrosTarifa.h"
#include "uMsgDadosDlg.h"

#include "tarifas_recurso_apoio.h"

#include <QDate>

#include <gtest/gtest.h>

namespace sistemaIntegradoTestes {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Lista;
using kyforms::Processar;
using kyforms::Texto;

// Both constants are 9361 but name rows of different tables, a system and an itinerary. The SQL in
// SetUp and in Linha repeats the number as text, so changing one of them here means changing those
// statements too.
constexpr int kSistema = 9361;
constexpr int kItinerario = 9361; // ZZ ORIGEM (9661) to ZZ DESTINO (9662)

// The connection the helpers write through and the tested functions receive; LastInsertId in Linha
// and Periodo reads the id of the insert made on this same connection.
SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

// Wrapped as a Variant so it can go straight into a field; callers that need the date itself
// unwrap it with toDateTime().
Variant Data(int ano, int mes, int dia)
{
    return Variant(TDateTime::fromQDate(QDate(ano, mes, dia)));
}

// The lines of the company 9661 over the stations of the shared network: 09361 from ZZ ORIGEM to
// ZZ DESTINO with itinerary rows both ways and one to ZZ MEIO, 09362 the other way round, 09363
// from ZZ ORIGEM to ZZ DESTINO but not in service, 09364 from ZZ ORIGEM to ZZ MEIO only; a system
// with the itinerary ZZ ORIGEM to ZZ DESTINO.
class Sistemas : public tarifasApoio::TarifasTeste {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the rows below refer to the company 9661 and the
        // stations 9661 to 9663, which are not inserted here.
        TarifasTeste::SetUp();
        // A trigger belongs to the schema and outlives the test that created it. Dropping it here
        // keeps a run that stopped before its own DROP from making later inserts fail, and IF
        // EXISTS covers the usual case of none left.
        KyTestDb::instance().exec({
            QStringLiteral("DROP TRIGGER IF EXISTS TRG_Teste_SistemaVigencia"),
            QStringLiteral(
                "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                " Situacao) VALUES (9361, '09361', 9661, 9661, 9662, 'Normal'),"
                " (9362, '09362', 9661, 9662, 9661, 'Normal'), (9363, '09363', 9661, 9661, 9662, 'Suspensa'),"
                " (9364, '09364', 9661, 9661, 9663, 'Normal')"),
            QStringLiteral(
                "INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id) VALUES"
                " (9361, 9661, 9662), (9361, 9662, 9661), (9361, 9661, 9663), (9362, 9662, 9661),"
                " (9363, 9661, 9662), (9364, 9661, 9663)"),
            QStringLiteral("INSERT INTO SistemaIntegrado (Id, Descricao) VALUES (9361, 'ZZ SISTEMA')"),
            QStringLiteral("INSERT INTO SistemaIntegradoItinerario (Id, SistemaIntegrado_Id, Seccionamento_Id_Origem,"
                           " Seccionamento_Id_Destino) VALUES (9361, 9361, 9661, 9662)"),
        });
    }

    // The line in the itinerary; its SistemaIntegradoLinha.Id.
    static int Linha(int linha)
    {
        // The line is hung on the fixture's itinerary 9361, and only its Linha.Id varies.
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO SistemaIntegradoLinha (SistemaIntegradoItinerario_Id, Linha_Id)"
                                 " VALUES (9361, :L)"),
                  {{"L", linha}});
        // This is the id of the link row, which Periodo and Periodos expect, and not the Linha.Id
        // passed in.
        return int(C().LastInsertId());
    }

    // A period of the system's line written straight into the tables; its Vigencia.Id.
    static int Periodo(int linha, const char* inicio, const char* fim, bool cancelado = false)
    {
        // The dates enter as raw SQL, so the caller brings its own quotes: "'2029-01-01'" is a
        // date, while a bare "NULL" leaves the period open.
        KyExecSQL(C(), QStringLiteral("INSERT INTO Vigencia (DataInicial, ObsInicial, DataFinal) VALUES (%1, 'ZZ', %2)")
                           .arg(QLatin1String(inicio), QLatin1String(fim)));
        // Read before the next insert, which could replace the connection's last generated id.
        const int vigencia = int(C().LastInsertId());
        // A period takes two rows, the dates in Vigencia and this link to the system's line.
        // Written this way it does not pass through the dataset, so none of the checks made on
        // Post apply to it.
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO SistemaIntegradoVigencia (SistemaIntegradoLinha_Id, Vigencia_Id)"
                                 " VALUES (:L, :V)"),
                  {{"L", linha}, {"V", vigencia}});
        // The cancellation refers to the Vigencia row, so it can only follow that insert.
        if (cancelado)
            Cancelar(vigencia);
        return vigencia;
    }

    // A period is cancelled by adding a row that points at it. Its Vigencia row keeps its dates,
    // which is why Periodos goes on listing cancelled periods.
    static void Cancelar(int vigencia)
    {
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO VigenciaCancel (Vigencia_Id, Usuario_Id, DataCancel, HoraCancel, Obs)"
                                 " VALUES (:V, 9670, CURRENT_DATE, CURRENT_TIME, 'ZZ')"),
                  {{"V", vigencia}});
    }

    // "start/reason/end" of each period of the line, oldest first.
    static QString Periodos(int linha)
    {
        // CONCAT_WS skips NULL arguments, so without the IFNULL an open period would read
        // "2029-01-01/ZZ" and not "2029-01-01/ZZ/-". The reason for the end is not part of the
        // text.
        return Lista(QStringLiteral("SELECT CONCAT_WS('/', Vigencia.DataInicial, Vigencia.ObsInicial,"
                                    " IFNULL(Vigencia.DataFinal, '-')) FROM SistemaIntegradoVigencia"
                                    " JOIN Vigencia ON Vigencia.Id = SistemaIntegradoVigencia.Vigencia_Id"
                                    " WHERE SistemaIntegradoLinha_Id = :L ORDER BY Vigencia.DataInicial"),
                     {{"L", linha}});
    }

    static TFCadSistemaIntegrado* Abrir(int sistema)
    {
        return TFBaseAssDB::ClassExibir<TFCadSistemaIntegrado>(QStringLiteral("SistemaIntegrado.Id = ")
                                                               + QString::number(sistema));
    }
};

TEST_F(Sistemas, VigenciasDaLinhaNaoSeSobrepoemSalvoCanceladas)
{
    const int linha = Linha(9361);
    TKyZDataSet ds;
    ds.setConnection(&C());
    // The dataset gets the line through a function and not as a fixed value; here the function
    // gives the same link id each time.
    PrepararVigenciasSistemaIntegrado(ds, [linha] { return linha; });
    ds.Open();
    // Appends, fills and posts one period, giving the error text or nullopt. A refused Post leaves
    // the row in edit, so the caller must correct it or cancel it before going on.
    const auto nova = [&](const Variant& inicio, const Variant& fim, const char* motivoFim = nullptr) {
        ds.Append();
        ds.FieldByName("DataInicial").setValue(inicio);
        ds.FieldByName("DataFinal").setValue(fim);
        if (motivoFim)
            ds.FieldByName("ObsFinal").setAsString(QLatin1String(motivoFim));
        // Filled only when Append left it empty. The first period of the line already carries
        // "Primeira vigência" and keeps it, and the later ones get the test's own text.
        if (ds.FieldByName("ObsInicial").IsNull())
            ds.FieldByName("ObsInicial").setAsString(QStringLiteral("ZZ SEGUINTE"));
        return Erro([&] { ds.Post(); });
    };
    // With no end date this period covers every day from 2030-01-01 on, so any later one collides
    // with it.
    EXPECT_EQ(nova(Data(2030, 1, 1), Variant::null()), std::nullopt);
    EXPECT_EQ(Periodos(linha), QStringLiteral("2030-01-01/Primeira vigência/-")) << "the line's first period";

    const QString sobreposta = QStringLiteral("A vigência informada inclui datas que já estão em outra vigência.");
    ds.Cancel();
    // June 2030 lies inside the open period that began in January. The reason for the end is given
    // so that the overlap is the only thing left to refuse.
    EXPECT_EQ(nova(Data(2030, 6, 1), Data(2030, 6, 30), "ZZ FIM"), sobreposta);
    EXPECT_TRUE(ds.IsEditing()) << "the refused period stays in edit";
    // The same unsaved row is reused: an end on 2030-05-01 comes before its start on 2030-06-01,
    // and that is reported ahead of the overlap.
    ds.FieldByName("DataFinal").setValue(Data(2030, 5, 1));
    EXPECT_EQ(Erro([&] { ds.Post(); }), QStringLiteral("Período inválido."));
    // The end is after the start again, but the period still overlaps the open one. The message
    // about the missing reason therefore shows that this check also comes before the overlap.
    ds.FieldByName("DataFinal").setValue(Data(2030, 7, 1));
    ds.FieldByName("ObsFinal").Clear();
    EXPECT_EQ(Erro([&] { ds.Post(); }), QStringLiteral("O campo 'Motivo para fim' não pode ficar em branco."));
    ds.Cancel();
    // Three refused posts must leave neither a link row nor a stray Vigencia row, since a period
    // is stored in both tables.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SistemaIntegradoVigencia")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia WHERE ObsInicial = 'ZZ SEGUINTE'")), 0);

    // The open period cancelled, the later one goes in.
    ds.First();
    const int primeira = ds.FieldByName("Vigencia_Id").AsInteger();
    Cancelar(primeira);
    // The cancellation was inserted past the dataset, so its rows are read again before the next
    // post.
    ds.RefreshAll();
    EXPECT_EQ(nova(Data(2030, 6, 1), Variant::null()), std::nullopt);
    // The cancelled period stays listed and open, and no longer blocks the dates it covers.
    EXPECT_EQ(Periodos(linha), QStringLiteral("2030-01-01/Primeira vigência/-|2030-06-01/ZZ SEGUINTE/-"));
    // Changed within itself: its own row does not count against it.
    ds.Last();
    ds.Edit();
    // The new range, 2030-05-01 to 2030-12-31, crosses the stored one of this very row, open from
    // 2030-06-01. Counting the row itself would make such a change impossible.
    ds.FieldByName("DataInicial").setValue(Data(2030, 5, 1));
    ds.FieldByName("DataFinal").setValue(Data(2030, 12, 31));
    ds.FieldByName("ObsFinal").setAsString(QStringLiteral("ZZ FIM"));
    EXPECT_EQ(Erro([&] { ds.Post(); }), std::nullopt);
    EXPECT_EQ(Periodos(linha), QStringLiteral("2030-01-01/Primeira vigência/-|2030-05-01/ZZ SEGUINTE/2030-12-31"));

    // A deleted period takes its cancellation and its own row with it.
    ASSERT_TRUE(ds.Locate(QStringLiteral("Vigencia_Id"), Variant(primeira)));
    ds.Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VigenciaCancel WHERE Vigencia_Id = :V"), {{"V", primeira}}),
              0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia WHERE Id = :V"), {{"V", primeira}}), 0);
    EXPECT_EQ(Periodos(linha), QStringLiteral("2030-05-01/ZZ SEGUINTE/2030-12-31"));
}

TEST_F(Sistemas, CompletarVigenciasTudoOuNada)
{
    // The four lines cover the cases: none, one cancelled, one open, and none again. Only those
    // without any period row are to be completed, which makes two of the four.
    const int semNada = Linha(9361);
    const int soCancelada = Linha(9362);
    const int comVigencia = Linha(9363);
    const int outraSemNada = Linha(9364);
    Periodo(soCancelada, "'2029-01-01'", "NULL", true);
    Periodo(comVigencia, "'2029-01-01'", "NULL");
    // The last line refused: the first keeps nothing either.
    KyTestDb::instance().exec(
        {QStringLiteral(
             "CREATE TRIGGER TRG_Teste_SistemaVigencia BEFORE INSERT ON SistemaIntegradoVigencia FOR EACH ROW"
             " BEGIN IF NEW.SistemaIntegradoLinha_Id = %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusada';"
             " END IF; END")
             .arg(outraSemNada)});
    // Only the presence of an error is checked, not its text.
    EXPECT_TRUE(Erro([] { CompletarVigenciasSistemaIntegrado(C(), kItinerario, Data(2031, 3, 1).toDateTime()); }));
    EXPECT_EQ(Periodos(semNada), QString());
    // The trigger guards the link table, so a Vigencia row may already be written when it fires.
    // None with the new date may remain, whichever line it was meant for.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia WHERE DataInicial = '2031-03-01'")), 0);
    // Dropped before the second run, which would otherwise be refused in the same way.
    KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER TRG_Teste_SistemaVigencia")});

    // The result is the number of lines that got a period: semNada and outraSemNada, so 2.
    EXPECT_EQ(CompletarVigenciasSistemaIntegrado(C(), kItinerario, Data(2031, 3, 1).toDateTime()), 2);
    EXPECT_EQ(Periodos(semNada), QStringLiteral("2031-03-01/Primeira vigência/-"));
    EXPECT_EQ(Periodos(outraSemNada), QStringLiteral("2031-03-01/Primeira vigência/-"));
    // A cancelled period still counts as having one, so this line is left alone.
    EXPECT_EQ(Periodos(soCancelada), QStringLiteral("2029-01-01/ZZ/-"));
    EXPECT_EQ(Periodos(comVigencia), QStringLiteral("2029-01-01/ZZ/-"));
    // By now each of the four lines has a period, so another date adds nothing.
    EXPECT_EQ(CompletarVigenciasSistemaIntegrado(C(), kItinerario, Data(2031, 4, 1).toDateTime()), 0);
}

TEST_F(Sistemas, TodasAdicionaCadaLinhaUmaVez)
{
    EXPECT_EQ(Lista(QStringLiteral("SELECT Linha_Id FROM SistemaIntegradoLinha")), QString());
    auto servem = LinhasDoItinerarioSistemaIntegrado(C(), kItinerario);
    QStringList linhas;
    for (servem->First(); !servem->Eof(); servem->Next())
        linhas << servem->FieldByName("Codigo").AsString() + QLatin1Char('/')
                      + servem->FieldByName("Empresa").AsString();
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("09362/ZZ TARIFAS"), QStringLiteral("09361/ZZ TARIFAS")}))
        << "both ways, in service, each once";

    // One of the two serving lines is attached beforehand, so the button has just 9361 left to
    // add.
    Linha(9362);
    TFCadSistemaIntegrado* form = Abrir(kSistema);
    form->Assistente->setActivePage(form->pagItinerario);
    ASSERT_EQ(form->dsLinha->RecordCount(), 1);
    // Starting at -1 tells a window that never opened from one that offered no rows.
    int oferecidas = -1;
    // Must be called before the click, because the click does not return until the modal window
    // closes. A failed ASSERT inside leaves only the callback, not the test.
    const auto confirmar = [&oferecidas] {
        whenModal([&oferecidas](QWidget* w) {
            auto* d = qobject_cast<TFMsgDadosDlg*>(w);
            ASSERT_NE(d, nullptr);
            oferecidas = d->Grid->dataSet()->RecordCount();
            d->btnOk->click();
        });
    };
    confirmar();
    form->navLinhaTodasClick();
    // The window offers both serving lines, including the one already attached; leaving out
    // duplicates happens when they are added.
    EXPECT_EQ(oferecidas, 2);
    EXPECT_EQ(Lista(QStringLiteral("SELECT Linha_Id FROM SistemaIntegradoLinha ORDER BY Linha_Id")),
              QStringLiteral("9361|9362"));
    EXPECT_EQ(form->dsLinha->FieldByName("Linha_Codigo").AsString(), QStringLiteral("09362"))
        << "back on the row that was current";
    EXPECT_EQ(form->dsItinerario->FieldByName("TemLinha").AsInteger(), 1);
    confirmar();
    form->navLinhaTodasClick();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SistemaIntegradoLinha")), 2);
}

TEST_F(Sistemas, EmpresaQueDeixaDeSerPorUFGuardaSuasUFsOcultas)
{
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO SistemaIntegradoEmpresa (Id, SistemaIntegrado_Id, Pessoa_Id_Empresa, TipoComissao)"
                       " VALUES (9361, 9361, 9661, 'UF')"),
        QStringLiteral(
            "INSERT INTO SistemaIntegradoComissaoUF (SistemaIntegradoEmpresa_Id, UF_Id) VALUES (9361, 9661)"),
    });
    // The registry opens on no system.
    TFCadSistemaIntegrado* form = ExibirCadSistemaIntegrado();
    EXPECT_TRUE(form->dsMestre->IsEmpty());
    form = Abrir(kSistema);
    form->Assistente->setActivePage(form->pagEmpresa);
    EXPECT_EQ(form->dsEmpresa->FieldByName("Empresa_Codigo").AsString(), QStringLiteral("09661"));
    // While the company is 'UF' its state list is shown and can be changed.
    EXPECT_EQ(form->dsComissaoUF->RecordCount(), 1);
    EXPECT_FALSE(form->dsComissaoUF->ReadOnly());

    form->dsEmpresa->Edit();
    // The text goes in lower case and must come out as 'Emitente', the spelling of the value
    // itself.
    form->dsEmpresa->FieldByName("TipoComissao").setText(QStringLiteral("emitente"));
    EXPECT_EQ(form->dsEmpresa->FieldByName("TipoComissao").AsString(), QStringLiteral("Emitente"));
    form->dsEmpresa->Post();
    EXPECT_TRUE(form->dsComissaoUF->IsEmpty());
    EXPECT_TRUE(form->dsComissaoUF->ReadOnly());
    EXPECT_TRUE(Erro([&] { form->dsComissaoUF->Append(); }));
    // The row is still in the table, so the empty list above comes from what the dataset shows and
    // not from a deletion.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SistemaIntegradoComissaoUF")), 1);
}

TEST_F(Sistemas, SistemaExcluidoComTudoMenosOsUsuarios)
{
    // Each child table gets a row, because the zero counts below would prove nothing for a table
    // that was empty from the start.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO SistemaIntegradoEmpresa (Id, SistemaIntegrado_Id, Pessoa_Id_Empresa, TipoComissao)"
                       " VALUES (9361, 9361, 9661, 'Emitente')"),
        // A state row a company no longer by state keeps hidden.
        QStringLiteral(
            "INSERT INTO SistemaIntegradoComissaoUF (SistemaIntegradoEmpresa_Id, UF_Id) VALUES (9361, 9661)"),
        QStringLiteral("INSERT INTO SistemaIntegradoUsuarios (SistemaIntegrado_Id, Usuario_Id) VALUES (9361, 9670)"),
    });
    const int linha = Linha(9361);
    // Cancelled, so that a VigenciaCancel row also points at the period when the deletion reaches
    // it.
    const int periodo = Periodo(linha, "'2030-01-01'", "NULL", true);
    TFCadSistemaIntegrado* form = Abrir(kSistema);
    form->dsMestre->Delete();
    // The counts have no condition, so they hold only while the tables contain no systems besides
    // the fixture's.
    for (const char* tabela : {"SistemaIntegrado", "SistemaIntegradoEmpresa", "SistemaIntegradoComissaoUF",
                               "SistemaIntegradoItinerario", "SistemaIntegradoLinha", "SistemaIntegradoVigencia"})
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))), 0) << tabela;
    // Removing the link row is not enough; the dates it pointed to must go as well.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia WHERE Id = :V"), {{"V", periodo}}), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SistemaIntegradoUsuarios")), 1);
    // The deletion reaches the line two levels below the system and must still record its old
    // Linha_Id in the history, exactly once.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'SistemaIntegradoLinha'"
                                    " AND Operacao = 'Exclusao' AND Atributo = 'Linha_Id' AND Valor = '9361'")),
              1);
}

TEST_F(Sistemas, AbridorDoCadastro)
{
    RegistrarCadastrosTarifa();
    // The opener is looked up by its text name, so it has to be registered first, and a misspelt
    // name is caught by the ASSERT before the call.
    const TAbridor abrir = Abridor(QStringLiteral("ExibirCadSistemaIntegrado"));
    ASSERT_TRUE(abrir);
    abrir();
    // Pending events are handled before asking which form is active.
    Processar();
    auto* form = qobject_cast<TFCadSistemaIntegrado*>(ActiveForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sistemas integrados"));
}

} // namespace sistemaIntegradoTestes
