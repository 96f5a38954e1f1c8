// The driver-bed, special-seat, via and seat re-use pages: the bed's checks against the seat map
// and the agencies' reserves, the special-seat checks by type, limit and vehicle category, the
// identified-seat limit, a duplicate key from another workstation, deletes with their children in
// one transaction, the stretches among the schedule's own stops and the re-use time shown only
// while re-use is on.

#include "KyDB.h"
#include "KyTestDescontos.h"
#include "KyDBCtrls.h"

#include <QCheckBox>
#include <QLabel>

#include "horarios_apoio.h"

namespace horarios {

// Each test stores its starting rows by SQL for the schedule in h, opens the schedule form on it
// and works the data sets of a wizard page the way a user would. Results are judged twice: by the
// error text that Erro catches, or its absence, and by what a plain SQL query then finds in the
// tables. SetUp supplies the right, the lookup rows and the schedule with its stops, so a test
// adds only what its own rule needs. Forced server errors come from a trigger named TesteFalha,
// which has to be dropped before the next one is created.
class Poltronas : public HorarioTeste {
protected:
    void SetUp() override
    {
        HorarioTeste::SetUp();
        kyforms::Direito("actPermitirBloquearPoltronaCamaMotorista", true);
        // Seats 3 to 12 come from MariaDB's sequence tables, one row per number, so seat 99 stays
        // outside the map. Ticket type PR leads to sale configuration 5, the number the
        // special-seat test later finds in its rows and in the description. The limits of 2 are
        // what make a quantity of 3 fail there.
        KyTestDb::instance().exec(
            {QStringLiteral("INSERT INTO VizoPoltronaItem (VizoPoltrona_Id, Numero) SELECT 1, seq FROM seq_3_to_12"),
             QStringLiteral("INSERT INTO TipoBilhete (Id, Codigo, Descricao) VALUES (1, 'PR', 'PROMOCIONAL')"),
             QStringLiteral("INSERT INTO VendaBilhete (Id, TipoBilhete_Id, Confirmado) VALUES (5, 1, 1)"),
             // The vehicle category of the schedules is CV: free youth tickets allowed, partial ones
             // not; military tickets only for LT.
             QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('QtdPoltronaEspecialIdoso', '2'),"
                            " ('QtdPoltronaEspecialDeficiente', '2'), ('QtdPoltronaEspecialJovem', '2'),"
                            " ('CategoriaPermitidaIdosoGratuito', 'CV'), ('CategoriaNaoMarcaIdosoParcial', 'LT'),"
                            " ('CategoriaDisponivelPasseDeficiente', 'CV'), ('CategoriaPermitidaJovemGratuito', 'CV'),"
                            " ('CategoriaNaoMarcaJovemParcial', 'CV'), ('CategoriaPermitidaMilitar', 'LT')")});
        KyFrequenciaVendaConfiguracoes();
        h = Horario();
        // The second argument is not the section code: with 1 and 3 added here, the stretch test
        // accepts codes 1 and 2 and refuses 3.
        Parada(h, 1);
        Parada(h, 3);
    }
    // A quota of agency 1 ("0001") on seat 5 with one period given by SQL date expressions.
    void Cota(const char* tipo, const QString& fim, bool cancelado = false)
    {
        Exec(QStringLiteral("INSERT INTO HorarioCota (Horario_Id, Seccionamento_Id_Agencia, Tipo) VALUES (:H, 1, :T)"),
             {{"H", h}, {"T", QString::fromLatin1(tipo)}});
        // The id has to be read before the next insert, which would replace it; both the seat and
        // the period hang on this quota.
        const int cota = UltimoId();
        // The seat is fixed at 5, so a test that wants another one updates the newest item right
        // after the call.
        Exec(QStringLiteral("INSERT INTO HorarioCotaItem (HorarioCota_Id, Poltrona, Tarifa) VALUES (:C, 5, 10)"),
             {{"C", cota}});
        // The period starts nine days back, so it has already begun and only its end or its
        // cancellation decides whether it runs. The end is SQL text: the string NULL means no end
        // date.
        Periodo("HorarioCotaVigencia", "HorarioCota_Id", cota, QStringLiteral("CURRENT_DATE - INTERVAL 9 DAY"), fim,
                cancelado);
    }
    // The signal aborts the statement that fires the trigger, and the client sees the given error
    // number as if the server itself had raised it. Table names and trigger timing cannot be bound
    // as parameters, hence the text substitution. The trigger outlives the call, so the caller
    // drops it.
    static void Falhar(const char* quando, const char* tabela, int codigo)
    {
        Exec(QStringLiteral("CREATE TRIGGER TesteFalha %1 ON %2 FOR EACH ROW SIGNAL SQLSTATE '23000'"
                            " SET MYSQL_ERRNO = %3, MESSAGE_TEXT = 'falha de teste'")
                 .arg(QLatin1String(quando), QLatin1String(tabela))
                 .arg(codigo));
    }

    // Id of the schedule made in SetUp, bound as :H in the tests' SQL; 0 until then.
    int h = 0;
};

// Each bed saved on its own schedule's fresh page: the seat once, in the map, and in no reserve
// whose uncancelled period still runs.
TEST_F(Poltronas, CamaMotorista)
{
    Exec(QStringLiteral("INSERT INTO HorarioCamaMotorista (Horario_Id, Poltrona) VALUES (:H, 2)"), {{"H", h}});
    // This reserve stays on seat 5 and ends today. The refusal expected below shows that the last
    // day still counts.
    Cota("Reserva", QStringLiteral("CURRENT_DATE"));
    Cota("Reserva", QStringLiteral("CURRENT_DATE - INTERVAL 1 DAY"));
    // Moves the quota item just created, the one with the highest Id, from seat 5 to 6. It must
    // follow its Cota call directly, or a later item would be moved instead.
    Exec(QStringLiteral("UPDATE HorarioCotaItem SET Poltrona = 6 ORDER BY Id DESC LIMIT 1"));
    Cota("Reserva", QStringLiteral("NULL"), true);
    Exec(QStringLiteral("UPDATE HorarioCotaItem SET Poltrona = 7 ORDER BY Id DESC LIMIT 1"));
    Cota("Bloqueio", QStringLiteral("NULL"));
    Exec(QStringLiteral("UPDATE HorarioCotaItem SET Poltrona = 8 ORDER BY Id DESC LIMIT 1"));
    const struct {
        int poltrona;
        std::optional<QString> erro;
    } casos[] = {
        {2, QStringLiteral("Registro duplicado.")},
        {99, QStringLiteral("A poltrona 99 não está disponível no vizo de poltronas.")},
        {5, QStringLiteral("A poltrona 5 está reservada para agência 0001.")},
        {6, std::nullopt}, // the reserve's period ended yesterday
        {7, std::nullopt}, // its running period is cancelled
        {8, std::nullopt}, // a block is no reserve
    };
    TFCadHorario* form = Abrir(h);
    form->Assistente->setActivePage(form->pagCamaMotorista);
    TKyZDataSet* ds = form->dsHorarioCamaMotorista;
    for (const auto& c : casos) {
        ds->Append();
        ds->FieldByName(QStringLiteral("Poltrona")).setAsInteger(c.poltrona);
        // Erro gives the message or nullopt, so one comparison covers both the refused and the
        // accepted seats.
        EXPECT_EQ(Erro([&] { ds->Post(); }), c.erro) << c.poltrona;
        // A refused Post leaves the row in edit. Cancelling it keeps the bad seat from reaching
        // the next case; after an accepted Post there is nothing to cancel.
        if (ds->IsEditing())
            ds->Cancel();
    }
    // Seat 2 was there from the start and appears once; 6, 7 and 8 were posted; 99 and 5 left no
    // row.
    EXPECT_EQ(Texto(QStringLiteral("SELECT GROUP_CONCAT(Poltrona ORDER BY Poltrona) FROM HorarioCamaMotorista")),
              QStringLiteral("2,6,7,8"));
}

// The stretches among the schedule's stops; the bed deleted with them in one transaction.
TEST_F(Poltronas, TrechosEExclusao)
{
    TFCadHorario* form = Abrir(h);
    form->Assistente->setActivePage(form->pagCamaMotorista);
    TKyZDataSet* cama = form->dsHorarioCamaMotorista;
    TKyZDataSet* trecho = form->dsHorarioCamaMotoristaTrecho;
    cama->Append();
    cama->FieldByName(QStringLiteral("Poltrona")).setAsInteger(3);
    // The bed is posted first so that the stretch has a stored row to belong to.
    cama->Post();
    trecho->Append();
    // The code is refused as soon as it is typed, not at Post, and the message shows it padded to
    // four digits. The row stays open, so the next line simply types another code.
    EXPECT_EQ(Erro([&] { trecho->FieldByName(QStringLiteral("Embarque_Codigo")).setText(QStringLiteral("3")); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0003"));
    trecho->FieldByName(QStringLiteral("Embarque_Codigo")).setText(QStringLiteral("1"));
    trecho->FieldByName(QStringLiteral("Desembarque_Codigo")).setText(QStringLiteral("2"));
    trecho->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Embarque_Id, '-', Desembarque_Id) FROM HorarioCamaMotoristaTrecho")),
              QStringLiteral("1-2"));

    // Adds both tables into one figure: 2 while bed and stretch exist, 1 if only one of them were
    // deleted, 0 when both are gone.
    const QString resto = QStringLiteral("SELECT (SELECT COUNT(*) FROM HorarioCamaMotorista)"
                                         " + (SELECT COUNT(*) FROM HorarioCamaMotoristaTrecho)");
    // The failure sits on the bed, not on the stretch. If the stretch's delete were committed on
    // its own, the sum would drop to 1 instead of staying at 2.
    Exec(QStringLiteral("CREATE TRIGGER TesteFalha BEFORE DELETE ON HorarioCamaMotorista FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'"));
    EXPECT_TRUE(Erro([&] { cama->Delete(); }));
    EXPECT_EQ(Contar(resto), 2);
    Exec(QStringLiteral("DROP TRIGGER TesteFalha"));
    cama->Delete();
    EXPECT_EQ(Contar(resto), 0);
}

// The special-seat checks in their order, one row saved per case on the schedule's page.
TEST_F(Poltronas, PoltronaEspecial)
{
    // The stored Idoso row sets up the duplicate case, while the stored promotional row shows that
    // this type may repeat.
    Exec(QStringLiteral("INSERT INTO HorarioPoltronaEspecial (Horario_Id, Tipo, Quantidade, VendaBilhete_Id) VALUES"
                        " (:H, 'Idoso', 1, NULL), (:H, 'Ação promocional', 1, 5)"),
         {{"H", h}});
    const QString operacao = QStringLiteral("Operação não permitida.\rA liberação de poltrona especial do tipo ");
    // The flag configuracao says whether the case also types ticket code PR. Quantities are picked
    // so that one rule decides: Deficiente fails at 3 and passes at 2, its limit; Jovem at 1 is
    // within its limit of 2, so only the category can refuse it; Idoso parcial passes at 3, so the
    // Idoso limit of 2 does not bind it.
    const struct {
        const char* tipo;
        int quantidade;
        bool configuracao;
        std::optional<QString> erro;
    } casos[] = {
        {"idoso", 1, false, QStringLiteral("Duplicação de tipo Idoso.")},
        {"Ação promocional", 1, true, std::nullopt},
        {"Ação promocional", 1, false,
         QStringLiteral("É obrigatório informar uma configuração de venda de bilhete para uma Ação promocional.")},
        {"Deficiente", 3, false, QStringLiteral("Quantidade de poltrona especial excedida para o tipo 'Deficiente'.")},
        {"Deficiente", 2, false, std::nullopt},
        {"Idoso parcial", 3, false, std::nullopt},
        {"Jovem", 1, false, operacao + QStringLiteral("\"Jovem Parcial\" não é permitida para categoria 'CV'")},
        {"Militar", 1, true, operacao + QStringLiteral("\"Militar\" não é permitida para categoria 'CV'")},
        {"Espaço mulher", 0, false, QStringLiteral("Valor inválido no campo 'Quantidade'")},
        {"Espaço mulher", 9, false, std::nullopt},
    };
    TFCadHorario* form = Abrir(h);
    form->Assistente->setActivePage(form->pagPoltronaEspecial);
    TKyZDataSet* ds = form->dsHorarioPoltronaEspecial;
    for (const auto& c : casos) {
        ds->Append();
        // The first case types idoso in lower case and is still reported as a duplicate of Idoso,
        // so case does not get round the check.
        ds->FieldByName(QStringLiteral("Tipo")).setText(QString::fromUtf8(c.tipo));
        ds->FieldByName(QStringLiteral("Quantidade")).setAsInteger(c.quantidade);
        if (c.configuracao)
            ds->FieldByName(QStringLiteral("TipoBilhete_Codigo")).setText(QStringLiteral("PR"));
        EXPECT_EQ(Erro([&] { ds->Post(); }), c.erro) << c.tipo << " " << c.quantidade;
        if (ds->IsEditing())
            ds->Cancel();
    }
    // A partial name is not completed to Idoso; the field refuses it before any Post.
    EXPECT_EQ(Erro([&] {
                  ds->Append();
                  ds->FieldByName(QStringLiteral("Tipo")).setText(QStringLiteral("Idos"));
              }),
              QStringLiteral("Valor inválido no campo 'Tipo'"));
    ds->Cancel();
    // Each entry joins type, quantity and sale id, so Ação promocional15 reads as quantity 1 and
    // configuration 5. IFNULL is needed because CONCAT with a NULL gives NULL, and GROUP_CONCAT
    // would then skip the row without a trace.
    EXPECT_EQ(Texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Tipo, Quantidade, IFNULL(VendaBilhete_Id, ''))"
                                   " ORDER BY Id) FROM HorarioPoltronaEspecial")),
              QStringLiteral("Idoso1,Ação promocional15,Ação promocional15,Deficiente2,Idoso parcial3,Espaço mulher9"));
    ds->Append();
    // Typing the code fills the description at once, before any Post, and it carries the id of the
    // sale configuration, not that of the ticket type.
    ds->FieldByName(QStringLiteral("TipoBilhete_Codigo")).setText(QStringLiteral("PR"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("TipoBilhete_Descricao")).AsString(),
              QStringLiteral("PROMOCIONAL ( ID 5 ) "));
    ds->Cancel();
}

// The identified seats never above the stored quantity, the quantity never below them, and the
// row deleted with them.
TEST_F(Poltronas, PoltronasIdentificadas)
{
    Exec(QStringLiteral("INSERT INTO HorarioPoltronaEspecial (Horario_Id, Tipo, Quantidade) VALUES (:H, 'Idoso', 2)"),
         {{"H", h}});
    TFCadHorario* form = Abrir(h);
    form->Assistente->setActivePage(form->pagPoltronaEspecial);
    TKyZDataSet* especial = form->dsHorarioPoltronaEspecial;
    TKyZDataSet* numero = form->dsHorarioPoltronaEspecialNumero;
    for (int poltrona : {4, 5}) {
        numero->Append();
        numero->FieldByName(QStringLiteral("Poltrona")).setAsInteger(poltrona);
        // The typed 2 is stored as Internet, as the query further down shows.
        numero->FieldByName(QStringLiteral("Plataforma")).setText(QStringLiteral("2"));
        numero->Post();
    }
    // Two seats already fill the stored quantity of 2, so the third is refused whatever its
    // number.
    numero->Append();
    numero->FieldByName(QStringLiteral("Poltrona")).setAsInteger(6);
    EXPECT_EQ(Erro([&] { numero->Post(); }),
              QStringLiteral("Todas as poltronas já foram informadas corretamente conforme a quantidade cadastrada "
                             "acima."));
    numero->Cancel();
    EXPECT_EQ(Texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Poltrona, Plataforma) ORDER BY Poltrona)"
                                   " FROM HorarioPoltronaEspecialNumero")),
              QStringLiteral("4Internet,5Internet"));

    especial->Edit();
    // Lowering 2 to 1 would leave two identified seats over a quantity of 1. The Cancel afterwards
    // puts the row back before it is deleted.
    especial->FieldByName(QStringLiteral("Quantidade")).setAsInteger(1);
    EXPECT_EQ(Erro([&] { especial->Post(); }),
              QStringLiteral("Existe mais poltronas identificadas informadas abaixo que a quantidade desejada.\r"
                             "Exclua poltronas identificadas de modo que a quantidade seja igual a desejada."));
    especial->Cancel();

    especial->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT (SELECT COUNT(*) FROM HorarioPoltronaEspecial)"
                                    " + (SELECT COUNT(*) FROM HorarioPoltronaEspecialNumero)")),
              0);
}

// A seat another workstation saved between the check and the write: the server's duplicate key
// comes back as the screen's own message, on a bed, an identified seat and a quota's seat.
TEST_F(Poltronas, DuplicadoPorOutraEstacao)
{
    // The identified seat and the quota seat are child rows, so each needs a stored parent before
    // the form opens. The bed hangs directly on the schedule.
    Exec(QStringLiteral("INSERT INTO HorarioPoltronaEspecial (Horario_Id, Tipo, Quantidade) VALUES (:H, 'Idoso', 2)"),
         {{"H", h}});
    Exec(QStringLiteral(
             "INSERT INTO HorarioCota (Horario_Id, Seccionamento_Id_Agencia, Tipo) VALUES (:H, 2, 'Bloqueio')"),
         {{"H", h}});
    TFCadHorario* form = Abrir(h);
    const struct {
        WizardPage* pagina;
        TKyZDataSet* ds;
        const char* tabela;
    } casos[] = {
        {form->pagCamaMotorista, form->dsHorarioCamaMotorista, "HorarioCamaMotorista"},
        {form->pagPoltronaEspecial, form->dsHorarioPoltronaEspecialNumero, "HorarioPoltronaEspecialNumero"},
        {form->pagCota, form->dsHorarioCotaItem, "HorarioCotaItem"},
    };
    for (const auto& c : casos) {
        form->Assistente->setActivePage(c.pagina);
        // Error 1062 is the server's duplicate-key code. No row with seat 4 exists, so the form's
        // own check finds nothing and the error can only come from the insert.
        Falhar("BEFORE INSERT", c.tabela, 1062);
        c.ds->Append();
        c.ds->FieldByName(QStringLiteral("Poltrona")).setAsInteger(4);
        EXPECT_EQ(Erro([&] { c.ds->Post(); }), QStringLiteral("Registro duplicado.")) << c.tabela;
        // The row must stay in edit after the server's refusal, so that the user can choose
        // another seat without starting again.
        EXPECT_TRUE(c.ds->IsEditing()) << c.tabela;
        c.ds->Cancel();
        // The next case creates a trigger with the same name, which would fail while this one
        // exists.
        Exec(QStringLiteral("DROP TRIGGER TesteFalha"));
    }
}

// Any section names the via, a stop of the schedule or not.
TEST_F(Poltronas, Via)
{
    TFCadHorario* form = Abrir(h);
    form->Assistente->setActivePage(form->pagVia);
    TKyZDataSet* ds = form->dsHorarioVia;
    ds->Append();
    ds->FieldByName(QStringLiteral("Seccionamento_Codigo")).setText(QStringLiteral("2"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Seccionamento_Nome")).AsString(), QStringLiteral("DESTINO"));
    ds->Post();
    // Contar returns the single number the query yields, here the id of the section and not a
    // count.
    EXPECT_EQ(Contar(QStringLiteral("SELECT Seccionamento_Id FROM HorarioVia WHERE Horario_Id = :H"), {{"H", h}}), 2);
}

// No "Novo" for the re-use row; its time and explanation show only while re-use is on, as stored
// or as the box is clicked.
TEST_F(Poltronas, Reaproveitamento)
{
    Exec(QStringLiteral("INSERT INTO HorarioReaproveitamento (Horario_Id, Ativo, TempoMaximo) VALUES (:H, 0, '00:30')"),
         {{"H", h}});
    TFCadHorario* form = Abrir(h);
    auto* nav = form->findChild<TKywwDBNavigator*>(QStringLiteral("navReaproveitamento"));
    // Either form of absence will do: the navigator has no insert button, or it has one that is
    // hidden.
    EXPECT_TRUE(!nav->Button(nbsInsert) || nav->Button(nbsInsert)->isHidden());
    form->Assistente->setActivePage(form->pagReaproveitamento);
    // isHidden reports the widget's own hidden flag, whereas isVisible would also be false
    // whenever a parent is not shown. The time box is judged through its parent widget.
    const auto visivel = [&] {
        return !form->lblReaproveitamento->isHidden() && !form->edtTempoMaximo->parentWidget()->isHidden();
    };
    EXPECT_FALSE(visivel());
    auto* chk = form->findChild<QCheckBox*>(QStringLiteral("chkAtivo"));
    // The row is put in edit before the click, so the box changes the field; the widgets must then
    // react before anything is posted.
    form->dsReaproveitamento->Edit();
    chk->click();
    EXPECT_TRUE(visivel());
    form->dsReaproveitamento->Post();
    EXPECT_EQ(Contar(QStringLiteral("SELECT Ativo FROM HorarioReaproveitamento")), 1);
    // Reopening reads the stored value again, so this last check covers a row that arrives
    // switched on, without a click.
    form->dsReaproveitamento->Close();
    form->dsReaproveitamento->Open();
    EXPECT_TRUE(visivel());
}

// The bed page needs its right; parcel and chartered lines have no special seats.
TEST_F(Poltronas, PaginasPeloTipoEPeloDireito)
{
    EXPECT_TRUE(Abrir(h)->pagCamaMotorista->isPageEnabled());
    // The first form is released before the right is withdrawn, and the page is then checked on a
    // form opened under the new setting.
    kyforms::LiberarForms();
    kyforms::Direito("actPermitirBloquearPoltronaCamaMotorista", false);
    TFCadHorario* form = Abrir(h);
    EXPECT_FALSE(form->pagCamaMotorista->isPageEnabled());
    EXPECT_TRUE(form->pagPoltronaEspecial->isPageEnabled());
    EXPECT_TRUE(form->pagVia->isPageEnabled());
    kyforms::LiberarForms();
    // A second schedule, on the parcel line, loses the special-seat page but keeps re-use, so the
    // line type does not close every page.
    form = Abrir(Horario("10:00", false, kLinhaEncomenda));
    EXPECT_FALSE(form->pagPoltronaEspecial->isPageEnabled());
    EXPECT_TRUE(form->pagReaproveitamento->isPageEnabled());
}

} // namespace horarios
