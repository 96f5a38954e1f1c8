// The rules by travel date and the sales programme by travel date. The rules: a new rule's defaults, the one rule per
// type and region (also against a workstation that saves the same pair at the same time), the periods through the
// validity dialog with their checks, and a delete that takes the periods with it or leaves everything. The programme: a
// record and its period written together, its period cancelled once (and never when there is none), and a delete that
// leaves the period.

#include "KyDBCtrls.h"
#include "KyQuery.h"
#include "uAbridores.h"
#include "uCadProgVendaPorDataViagem.h"
#include "uHorarios.h"
#include "uRegrasPorData.h"
#include "uVigenciaDataDlg.h"

#include "horarios_apoio.h"
#include "KyTravas.h"

#include <chrono>
#include <thread>

namespace horarios {

// Compared whole, line break included. The save that finds the pair already stored and the save
// that loses the race for the key must both give this text.
const QString SDuplicada =
    QStringLiteral("Duplicação de regra para este tipo.\rLocalize-a e verifique suas vigências.");

// Two ways to make a rule: Regra writes the row straight into the table as a starting state, while
// NovaRegra goes through the form's dataset and so through the checks under test. ProgVenda
// derives from this class to share its setup.
class RegrasPorData : public HorarioTeste {
protected:
    void SetUp() override
    {
        HorarioTeste::SetUp();
        // Set after the base setup, so nothing done there can replace it. The tests expect this
        // name back as the author of a new rule and of a cancellation.
        GetSession().SetAsString(QStringLiteral("Usuario_Nome"), QStringLiteral("ZZ Operador"));
    }
    // Skips every check of the form. The region goes into TipoBloqueio, and the description is
    // read as Latin-1, so keep it to plain ASCII. Returns the new row's id.
    static int Regra(int tipo, int regiao, const char* descricao = "REGRA")
    {
        Exec(QStringLiteral(
                 "INSERT INTO RegrasPorData (Tipo, TipoBloqueio, Descricao, Usuario_Id) VALUES (:T, :B, :D, 7)"),
             {{"T", tipo}, {"B", regiao}, {"D", QString::fromLatin1(descricao)}});
        return UltimoId();
    }

    // The screen opens with no rows, so the filter by id is what makes the rule the current
    // record. The count is an EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value.
    static TRegrasPorData* Abrir(int regra)
    {
        TRegrasPorData* form = ExibirRegrasPorData();
        form->Filtrar(form->dsMestre, QStringLiteral("RegrasPorData.Id = ") + QString::number(regra));
        EXPECT_EQ(form->dsMestre->RecordCount(), 1);
        return form;
    }

    // A new rule typed through the texts of the two combos, posted; the error, if any.
    static std::optional<QString> NovaRegra(TRegrasPorData* form, const char* tipo, const char* regiao)
    {
        form->dsMestre->Append();
        form->dsMestre->FieldByName(QStringLiteral("Descricao")).setAsString(QStringLiteral("NOVA"));
        // setText takes what the user sees and leaves the field to turn it into the stored code:
        // "Somente Sul" ends up as 2 in TipoBloqueio.
        form->dsMestre->FieldByName(QStringLiteral("Tipo")).setText(QString::fromUtf8(tipo));
        form->dsMestre->FieldByName(QStringLiteral("TipoBloqueio")).setText(QString::fromUtf8(regiao));
        // A refused post leaves the record in insertion. It is cancelled below so that the next
        // call can append afresh.
        const auto erro = Erro([&] { form->dsMestre->Post(); });
        if (erro)
            form->dsMestre->Cancel();
        return erro;
    }
};

// The combo text whose stored Tipo is 2, the type that the tests pass to Regra as a number.
const char* const SPelaDataDaViagem = "Programação de venda de passagem pela data da viagem";

// The table starts with one rule, type 2 and region 1, and each later step counts on the rows left
// by the steps before it.
TEST_F(RegrasPorData, UmaRegraPorTipoERegiao)
{
    const int existente = Regra(2, 1);
    TRegrasPorData* form = ExibirRegrasPorData();
    EXPECT_EQ(form->dsMestre->RecordCount(), 0) << "opens empty";

    // A new rule: every region, the logged user, registered now.
    form->dsMestre->Append();
    // 3 is the stored code of "Ambas as regiões", the text checked on the combo below.
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("TipoBloqueio")).AsInteger(), 3);
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Usuario_Id")).AsInteger(), kUsuario);
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Usuario_Nome")).AsString(), QStringLiteral("ZZ Operador"));
    // Only the day is compared, since the clock moves on between the append and this check.
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("DataRegistro")).AsDateTime().datePart(),
              TDateTime::now().datePart());
    EXPECT_EQ(form->cbxTipoBloqueio->Text(), QStringLiteral("Ambas as regiões"));
    form->dsMestre->Cancel();

    struct Caso {
        const char* tipo;
        const char* regiao;
        std::optional<QString> erro;
    };
    // The order matters. "Somente Norte" meets the rule already stored, and the second "Somente
    // Sul" meets the one saved two cases earlier. "Ambas as regiões" is accepted beside both
    // single regions, so only an equal pair counts as a duplicate. The last case repeats a region
    // under another type.
    const Caso casos[] = {
        {SPelaDataDaViagem, "Somente Norte", SDuplicada},
        {SPelaDataDaViagem, "Somente Sul", std::nullopt},
        {SPelaDataDaViagem, "Ambas as regiões", std::nullopt},
        {SPelaDataDaViagem, "Somente Sul", SDuplicada},
        {"Bloqueio na marcação de poltrona para idoso parcial", "Somente Norte", std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NovaRegra(form, c.tipo, c.regiao), c.erro) << c.tipo << " / " << c.regiao;
    // One row for each accepted case, in the order saved. For example, 2-3-7-1-1 is type 2, region
    // 3, user 7, registered today, with its time filled in.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Tipo, '-', TipoBloqueio, '-', Usuario_Id, '-',"
                                   " DataRegistro = CURRENT_DATE, '-', HoraRegistro IS NOT NULL)"
                                   " FROM RegrasPorData WHERE Id <> :Id ORDER BY Id"),
                    {{"Id", existente}}),
              QStringLiteral("2-2-7-1-1|2-3-7-1-1|4-1-7-1-1"));

    // A saved rule keeps its own pair: its description changes; its region cannot take another's.
    form->Filtrar(form->dsMestre, QStringLiteral("RegrasPorData.Id = ") + QString::number(existente));
    // The pair 2/1 is stored in this very row, so the duplicate check has to leave out the record
    // being edited.
    form->dsMestre->Edit();
    form->dsMestre->FieldByName(QStringLiteral("Descricao")).setAsString(QStringLiteral("OUTRA"));
    EXPECT_EQ(Erro([&] { form->dsMestre->Post(); }), std::nullopt);
    form->dsMestre->Edit();
    // Region 3 of type 2 belongs to the rule saved by the third case, so the edited pair collides
    // with a row other than its own.
    form->dsMestre->FieldByName(QStringLiteral("TipoBloqueio")).setText(QStringLiteral("Ambas as regiões"));
    EXPECT_EQ(Erro([&] { form->dsMestre->Post(); }), SDuplicada);
    form->dsMestre->Cancel();
}

// Another workstation saves the same pair and commits while this save waits on the key: the
// duplication message, not the server's.
TEST_F(RegrasPorData, KeyTakenByAnotherWorkstation)
{
    TRegrasPorData* form = ExibirRegrasPorData();
    auto outra = KyTestDb::instance().connect();
    outra->StartTransaction();
    // Type 2 and region 2 are what "Somente Sul" stores below. The row stays uncommitted for now,
    // so the form's save runs into its key and has to wait.
    KyExecSQL(*outra, QStringLiteral("INSERT INTO RegrasPorData (Tipo, TipoBloqueio, Descricao) VALUES (2, 2, 'X')"));
    bool esperou = false;
    // The commit needs its own thread: the post below blocks this one until the key is released.
    // Committing only after the wait is seen makes the two saves really overlap.
    std::thread confirmar([&outra, &esperou] {
        esperou = KyEsperarTravas();
        outra->Commit();
    });
    const auto erro = NovaRegra(form, SPelaDataDaViagem, "Somente Sul");
    // Joined before esperou is read, which makes the plain bool safe to share, and before the
    // thread object is destroyed, since destroying a joinable thread ends the program.
    confirmar.join();
    EXPECT_TRUE(esperou) << "the save waits on the other workstation's key";
    EXPECT_EQ(erro, SDuplicada);
    // The one row is the other workstation's; the refused save left none.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RegrasPorData")), 1);
}

// The periods of a rule through the validity dialog: every refusal keeps the dialog open with its
// message; a cancelled period blocks nothing.
TEST_F(RegrasPorData, Vigencias)
{
    const int regra = Regra(2, 3);
    const int vizinha = Regra(3, 3);
    // The neighbour's open period covers every date used below. The periods accepted further on
    // show that only those of the same rule are compared.
    Periodo("RegrasPorDataVigencia", "RegrasPorData_Id", vizinha, QStringLiteral("'2030-03-01'"),
            QStringLiteral("NULL"));
    TRegrasPorData* form = Abrir(regra);
    // Day first, then month: data(10, 3) is 10 March 2030.
    const auto data = [](int d, int m) { return TDateTime::fromDate(2030, m, d); };

    // The first period of a rule proposes its start reason.
    Mensagens m;
    // Prepared before the Insert below, because that call opens the dialog and returns only once
    // it has closed.
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFVigenciaDataDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->DataSet()->FieldByName(QStringLiteral("ObsInicial")).AsString(),
                  QStringLiteral("Primeira vigência"));
        dlg->DataSet()->FieldByName(QStringLiteral("DataInicial")).setAsDateTime(data(10, 3));
        dlg->DataSet()->FieldByName(QStringLiteral("DataFinal")).setAsDateTime(data(20, 3));
        // A period with an end must also give the reason for it; a case further down leaves it out
        // and is refused.
        dlg->DataSet()->FieldByName(QStringLiteral("ObsFinal")).setAsString(QStringLiteral("Fim"));
        dlg->setModalResult(mrOk);
        Processar();
        // Ends the dialog if OK was refused, so that a failure shows in the expectations and does
        // not leave the test waiting in the modal loop.
        closeIfOpen(*dlg);
    });
    form->dsVigencia->Insert();
    ASSERT_EQ(form->dsVigencia->RecordCount(), 1);
    // Written straight into the table as a cancelled period, hence the refresh below to bring it
    // into the form's list.
    Periodo("RegrasPorDataVigencia", "RegrasPorData_Id", regra, QStringLiteral("'2030-04-01'"),
            QStringLiteral("'2030-04-30'"), true);
    form->dsVigencia->RefreshAll();

    // An empty date or a null motivoFim clears its field, and an empty erro means that OK is
    // accepted.
    struct Caso {
        const char* nome;
        std::optional<TDateTime> inicio, fim;
        const char* motivoFim;
        QString erro;
    };
    const QString sobreposta = QStringLiteral("A vigência informada inclui datas que já estão em outra vigência.");
    // The stored period runs from 10 to 20 March with both ends included, so 1 to 10 and 20
    // onwards each share one day with it. The cases from 21 to 25 March stay clear of it, leaving
    // a single cause for each refusal. The accepted case must come last, because it closes the
    // dialog.
    const std::vector<Caso> casos = {
        {"shares the first day", data(1, 3), data(10, 3), "X", sobreposta},
        {"shares the last day", data(20, 3), std::nullopt, nullptr, sobreposta},
        {"around it", data(1, 3), data(31, 3), "X", sobreposta},
        {"ends before it starts", data(25, 3), data(24, 3), "X", QStringLiteral("Período inválido.")},
        {"an end without its reason", data(21, 3), data(24, 3), nullptr,
         QStringLiteral("O campo 'Motivo para fim' não pode ficar em branco.")},
        {"inside the cancelled period", data(2, 4), data(3, 4), "X", QString()},
    };
    QStringList erros;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFVigenciaDataDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        DataSet& ds = *dlg->DataSet();
        EXPECT_EQ(ds.FieldByName(QStringLiteral("ObsInicial")).AsString(), QString()) << "not the first one";
        // Only the first period gets a proposed reason, so this one is typed. It is set once and
        // stays in the record through all the refusals.
        ds.FieldByName(QStringLiteral("ObsInicial")).setAsString(QStringLiteral("Início"));
        // All the attempts use the same open dialog and record, so each sets or clears the three
        // fields; otherwise values of the previous attempt would remain.
        for (const Caso& c : casos) {
            const auto definir = [&ds](const char* campo, const std::optional<TDateTime>& d) {
                if (d)
                    ds.FieldByName(QLatin1String(campo)).setAsDateTime(*d);
                else
                    ds.FieldByName(QLatin1String(campo)).Clear();
            };
            definir("DataInicial", c.inicio);
            definir("DataFinal", c.fim);
            if (c.motivoFim)
                ds.FieldByName(QStringLiteral("ObsFinal")).setAsString(QString::fromLatin1(c.motivoFim));
            else
                ds.FieldByName(QStringLiteral("ObsFinal")).Clear();
            // Emptied so that each attempt collects only its own messages. An accepted one then
            // joins to an empty string, and an unexpected second message would show after a '|'.
            m.erros.clear();
            dlg->setModalResult(mrOk);
            Processar();
            erros << m.erros.join(QLatin1Char('|'));
        }
        closeIfOpen(*dlg);
    });
    form->dsVigencia->Insert();
    QStringList esperados;
    for (const Caso& c : casos)
        esperados << c.erro;
    EXPECT_EQ(erros, esperados);
    // Three periods remain: the first one, the cancelled one and the last case. The five refused
    // attempts wrote nothing.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT_WS(' ', Vigencia.DataInicial, Vigencia.DataFinal, Vigencia.ObsInicial)"
                             " FROM RegrasPorDataVigencia JOIN Vigencia ON Vigencia.Id = Vigencia_Id"
                             " WHERE RegrasPorData_Id = :R ORDER BY Vigencia.DataInicial, Vigencia.Id"),
              {{"R", regra}}),
        QStringLiteral("2030-03-10 2030-03-20 Primeira vigência|2030-04-01 2030-04-30 X|"
                       "2030-04-02 2030-04-03 Início"));

    // An emptied start loses its reason before the checks, and the start is then missing.
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFVigenciaDataDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->DataSet()->FieldByName(QStringLiteral("DataInicial")).Clear();
        m.erros.clear();
        dlg->setModalResult(mrOk);
        Processar();
        // The test cleared only the date; the reason was emptied by the dialog on OK.
        EXPECT_TRUE(dlg->DataSet()->FieldByName(QStringLiteral("ObsInicial")).IsNull());
        EXPECT_EQ(m.erros.size(), 1);
        // The refused OK left the dialog open. Cancelling drops the edit, and the query after it
        // finds the stored reason unchanged.
        dlg->setModalResult(mrCancel);
        Processar();
        closeIfOpen(*dlg);
    });
    // Edit works on the current row, so the period saved by the last case is located first.
    ASSERT_TRUE(form->dsVigencia->Locate(QStringLiteral("ObsInicial"), Variant(QStringLiteral("Início"))));
    form->dsVigencia->Edit();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia WHERE ObsInicial = 'Início'")), 1);

    // "Cancelar" is offered for a period in force only.
    ASSERT_TRUE(form->dsVigencia->Locate(QStringLiteral("ObsInicial"), Variant(QStringLiteral("X"))));
    EXPECT_FALSE(form->navVigenciaCancelar->isEnabled());
    ASSERT_TRUE(form->dsVigencia->Locate(QStringLiteral("ObsInicial"), Variant(QStringLiteral("Início"))));
    EXPECT_TRUE(form->navVigenciaCancelar->isEnabled());
}

// A rule goes with its periods and their own rows in one transaction, or nothing goes.
TEST_F(RegrasPorData, ExclusaoComVigencias)
{
    const int regra = Regra(2, 3);
    const int vizinha = Regra(3, 3);
    // Both rules get one cancelled and one open period. The neighbour's rows show whether a delete
    // reaches beyond its own rule.
    for (int r : {regra, vizinha}) {
        Periodo("RegrasPorDataVigencia", "RegrasPorData_Id", r, QStringLiteral("'2030-01-01'"),
                QStringLiteral("'2030-01-31'"), true);
        Periodo("RegrasPorDataVigencia", "RegrasPorData_Id", r, QStringLiteral("'2030-02-01'"), QStringLiteral("NULL"));
    }
    // Counts rules, links, periods and cancellations over the whole tables. Two rules with two
    // periods each, one of them cancelled, give 2,4,4,2.
    const QString restos = QStringLiteral(
        "SELECT CONCAT_WS(',', (SELECT COUNT(*) FROM RegrasPorData), (SELECT COUNT(*) FROM RegrasPorDataVigencia),"
        " (SELECT COUNT(*) FROM Vigencia), (SELECT COUNT(*) FROM VigenciaCancel))");
    ASSERT_EQ(Texto(restos), QStringLiteral("2,4,4,2"));

    TRegrasPorData* form = Abrir(regra);
    // Refuses the delete of the rule's own row, so any of its periods already removed in the
    // transaction must come back for the counts to stay the same.
    KyTestDb::instance().exec({QStringLiteral("CREATE TRIGGER ZZ_RegraPresa BEFORE DELETE ON RegrasPorData FOR EACH ROW"
                                              " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'regra presa'")});
    const auto erro = Erro([&] { form->dsMestre->Delete(); });
    // Dropped before the checks, so that it cannot block the second delete.
    KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER ZZ_RegraPresa")});
    EXPECT_TRUE(erro && erro->contains(QStringLiteral("regra presa")));
    EXPECT_EQ(Texto(restos), QStringLiteral("2,4,4,2"));

    // The second delete starts from a newly opened screen, and form is assigned again so that the
    // old pointer is not used after the release.
    kyforms::LiberarForms();
    form = Abrir(regra);
    form->dsMestre->Delete();
    // Exactly half of each count is gone: one rule, two links, two periods and one cancellation.
    EXPECT_EQ(Texto(restos), QStringLiteral("1,2,2,1"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RegrasPorDataVigencia WHERE RegrasPorData_Id = :R"),
                     {{"R", vizinha}}),
              2);
}

// Here a record points to its single period through its own Vigencia_Id, with no link table
// between them as the rules have.
class ProgVenda : public RegrasPorData {
protected:
    static QString Registro(int id)
    {
        // CONCAT_WS skips nulls, and the left join keeps a record that has no period: one
        // described as SEM would read "SEM|-|0". The last part counts the cancellations of the
        // period.
        return Texto(
            QStringLiteral("SELECT CONCAT_WS('|', p.Descricao, v.DataInicial, v.ObsInicial, IFNULL(v.DataFinal, '-'),"
                           " (SELECT COUNT(*) FROM VigenciaCancel c WHERE c.Vigencia_Id = v.Id))"
                           " FROM ProgVendaPorDataViagem p LEFT JOIN Vigencia v ON v.Id = p.Vigencia_Id"
                           " WHERE p.Id = :Id"),
            {{"Id", id}});
    }
};

// A new record proposes today for its period and now for its registration; the period is written
// with the record, or neither is when the record's own statement fails.
TEST_F(ProgVenda, NovoRegistroComVigencia)
{
    TCadProgVendaPorDataViagem* form = ExibirProgVendaPorDataViagem();
    EXPECT_EQ(form->dsMestre->RecordCount(), 0) << "opens empty";
    TKyZDataSet& ds = *form->dsMestre;
    ds.Append();
    const TDateTime hoje = TDateTime::now().datePart();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DataInicial")).AsDateTime().datePart(), hoje);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DataRegistro")).AsDateTime().datePart(), hoje);
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("HoraRegistro")).IsNull());
    ds.FieldByName(QStringLiteral("Descricao")).setAsString(QStringLiteral("PROGRAMAÇÃO DE FÉRIAS"));
    // The refusal leaves the record in insertion with what was typed, so only the missing reason
    // is filled in before the next post.
    EXPECT_EQ(Erro([&] { ds.Post(); }), QStringLiteral("O campo 'Motivo para início' deve ter um valor"));

    ds.FieldByName(QStringLiteral("ObsInicial")).setAsString(QStringLiteral("Férias"));
    // Fails the insert of the record itself, not that of its period. A period written earlier in
    // the same post therefore has to be undone.
    KyTestDb::instance().exec({QStringLiteral("CREATE TRIGGER ZZ_ProgPresa BEFORE INSERT ON ProgVendaPorDataViagem"
                                              " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'presa'")});
    const auto erro = Erro([&] { ds.Post(); });
    KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER ZZ_ProgPresa")});
    EXPECT_TRUE(erro && erro->contains(QStringLiteral("presa")));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia")), 0) << "no period without its record";

    // The same insertion is posted again with nothing retyped, so the failed post must have kept
    // both the record's values and its state.
    ds.Post();
    const int id = ds.FieldByName(QStringLiteral("Id")).AsInteger();
    // No end date and no cancellation yet, shown as "-" and 0.
    EXPECT_EQ(Registro(id),
              QStringLiteral("PROGRAMAÇÃO DE FÉRIAS|%1|Férias|-|0").arg(hoje.toQDate().toString(Qt::ISODate)));

    // "Vigência" puts the record in edit under the dialog, whose OK writes the period's row.
    whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFVigenciaDataDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->DataSet()->FieldByName(QStringLiteral("DataFinal")).setAsDateTime(TDateTime::fromDate(2099, 12, 31));
        dlg->DataSet()->FieldByName(QStringLiteral("ObsFinal")).setAsString(QStringLiteral("Fim"));
        dlg->setModalResult(mrOk);
        Processar();
        closeIfOpen(*dlg);
    });
    // Opens the dialog that the callback above answers, and returns after it has closed.
    form->edtVigencia_IdButtonClick();
    EXPECT_EQ(Registro(id),
              QStringLiteral("PROGRAMAÇÃO DE FÉRIAS|%1|Férias|2099-12-31|0").arg(hoje.toQDate().toString(Qt::ISODate)));
    // Still one row: the dialog changed the existing period and did not add another.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia")), 1);
}

// "Cancelar": once per period, nothing without one; a deleted record leaves its period.
TEST_F(ProgVenda, CancelarEExcluir)
{
    // Fixed ids let the filters and the final counts name the rows directly: record 1 has period
    // 900 and record 2 has none.
    Exec(QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, ObsInicial) VALUES (900, '2030-01-01', 'X')"));
    Exec(QStringLiteral("INSERT INTO ProgVendaPorDataViagem (Id, Descricao, Vigencia_Id) VALUES (1, 'COM', 900),"
                        " (2, 'SEM', NULL)"));
    TCadProgVendaPorDataViagem* form = ExibirProgVendaPorDataViagem();
    const QString nenhum = QStringLiteral("Nenhum registro encontrado.");
    EXPECT_EQ(Erro([&] { form->navMestreCancelarVigenciaClick(); }), nenhum) << "no current record";
    // The button stays enabled even with no record, so the refusal has to come from the click
    // handler.
    EXPECT_TRUE(form->navMestreCancelarVigencia->isEnabled());

    form->Filtrar(form->dsMestre, QStringLiteral("ProgVendaPorDataViagem.Id = 2"));
    EXPECT_EQ(Erro([&] { form->navMestreCancelarVigenciaClick(); }), nenhum) << "a record without a period";
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VigenciaCancel")), 0);

    form->Filtrar(form->dsMestre, QStringLiteral("ProgVendaPorDataViagem.Id = 1"));
    // Both answers are prepared before the click: Yes for the confirmation and the text for the
    // reason. The two refusals above came with neither in place.
    Mensagens m(mrYes);
    ResponderTexto(QStringLiteral("Encerrada"));
    EXPECT_EQ(Erro([&] { form->navMestreCancelarVigenciaClick(); }), std::nullopt);
    // Read from the form's dataset without filtering again, so the cancellation must already show
    // in the current record.
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("ObsCancel")).AsString(), QStringLiteral("Encerrada"));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("UsuarioCancel")).AsString(), QStringLiteral("ZZ Operador"));
    // A second reason is ready to be given, yet the count below stays at 1 and the first
    // cancellation is the only one stored.
    ResponderTexto(QStringLiteral("De novo"));
    EXPECT_EQ(Erro([&] { form->navMestreCancelarVigenciaClick(); }), QStringLiteral("Este registro já foi cancelado."));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VigenciaCancel")), 1);

    form->dsMestre->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProgVendaPorDataViagem WHERE Id = 1")), 0);
    // Both the period and its cancellation outlive the record, unlike those of a rule, which go
    // with it.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS(',', (SELECT COUNT(*) FROM Vigencia WHERE Id = 900),"
                                   " (SELECT COUNT(*) FROM VigenciaCancel WHERE Vigencia_Id = 900))")),
              QStringLiteral("1,1"));
}

// The screens of the rules are reached by their openers' names once the subsystem registers them.
TEST_F(RegrasPorData, Abridores)
{
    RegistrarHorarios();
    for (const char* nome : {"ExibirRegrasPorData", "ExibirProgVendaPorDataViagem"}) {
        const TAbridor abrir = Abridor(QString::fromLatin1(nome));
        // Fatal, so that an opener that was not found is never called.
        ASSERT_TRUE(abrir) << nome;
        abrir();
    }
    // Fatal as well, because the next line dereferences the form. Finding it shows that the opener
    // really created the screen.
    ASSERT_NE(FindForm<TRegrasPorData>(), nullptr);
    EXPECT_EQ(FindForm<TRegrasPorData>()->windowTitle(), QStringLiteral("Regras por data"));
}

} // namespace horarios
