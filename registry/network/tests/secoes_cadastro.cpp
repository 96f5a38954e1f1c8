// The sections registry offscreen on the real tables: how it opens, a new section with its first
// situation, gateway fees and company history in one transaction, the situations and their dialog,
// the company history over changes and deletes, the pages by type and rights, the master's own
// rules and look-ups, and the popup items.

#include "KyDBCtrls.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"
#include "uSeccionamentoSituacaoDlg.h"

#include "secoes_apoio.h"

#include <QMenu>
#include <QTabWidget>

namespace secoesCadastro {

using namespace secoes;

// Drives the sections form as a user would, setting fields, posting, changing pages and clicking
// items, and then reads the tables with separate queries to see what was really stored. Tests
// start from the small network laid by the base class and alter it freely. Opening another section
// reuses the form already on screen, so a dsMestre pointer taken once goes on serving and follows
// the current section. Modal windows block their caller, so the whenModal callback that inspects
// and closes one is registered before the call that opens it.
class CadSeccionamento : public Secoes {
protected:
    void TearDown() override
    {
        // Done here and not at the end of the test that creates the trigger, because a failed
        // ASSERT leaves the test body early. IF EXISTS covers the tests that never create it.
        KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER IF EXISTS TR_Teste_TaxaAdministrativa")});
        Secoes::TearDown();
    }
};

TEST_F(CadSeccionamento, AbreVaziaPeloMenuENaSecaoPedida)
{
    // Registers the openers, so the lookup by name on the next line can find this one.
    RegistrarSeccionamentos();
    const TAbridor abrir = Abridor(QStringLiteral("ExibirCadSeccionamento"));
    ASSERT_TRUE(abrir);
    abrir();
    // The opener returns nothing, so the form it made is looked up by its class.
    auto* form = qobject_cast<TFCadSeccionamento*>(FindForm(TFCadSeccionamento::staticMetaObject));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Seccionamentos"));
    EXPECT_TRUE(form->dsMestre->Active());
    // The dataset is open but has no row: the menu shows a blank registry until a section is
    // chosen.
    EXPECT_TRUE(form->dsMestre->IsEmpty());
    QStringList paginas;
    for (WizardPage* p : form->Assistente->pages()) {
        paginas << p->objectName();
        // Without a current section only the master page can be used; the detail pages have
        // nothing to belong to.
        EXPECT_EQ(p->isPageEnabled(), p == form->pagMestre) << p->objectName().toStdString();
    }
    EXPECT_EQ(paginas.join(QLatin1Char(' ')),
              QStringLiteral("pagMestre pagSeccionamentoAgenciadora pagTaxaEmbarque pagContrato pagSeccionamentoPDV "
                             "pagSeccionamentoCartaoKycard pagDadosCobranca pagSituacao"));
    EXPECT_EQ(form->tabMestre->currentIndex(), 0);

    // Asking for a section while the form exists must return the same instance, now placed on that
    // section.
    EXPECT_EQ(Abrir(kAgencia), form);
    TKyZDataSet* m = form->dsMestre;
    EXPECT_EQ(m->FieldByName("Codigo").AsString(), QStringLiteral("9501"));
    EXPECT_EQ(m->FieldByName("Pessoa_Nome").AsString(), QStringLiteral("ZZ VIACAO SECOES LTDA"));
    EXPECT_EQ(m->FieldByName("Localidade_Nome").AsString() + QLatin1Char('/') + m->FieldByName("UF_Sigla").AsString(),
              QStringLiteral("ZZ CIDADE/ZS"));
    EXPECT_TRUE(form->pagSeccionamentoAgenciadora->isPageEnabled());
    EXPECT_TRUE(form->pagSituacao->isPageEnabled());
}

// One situation "Normal" by "Sistema", an undecided fee for every active road gateway but the
// operator's own ("qbx", in any case), and the company's first history row; all with the insert.
TEST_F(CadSeccionamento, NovaSecaoGanhaSituacaoTaxasEHistoricoNaInclusao)
{
    TFCadSeccionamento* form = ExibirCadSeccionamento();
    // Code 9501 is the company whose PessoaEmpresa.Id is 9511, the id expected in the history row
    // below.
    NovaSecao(form, QStringLiteral("9590"), QStringLiteral("9501"));
    // Contar gives the id found by code; the ASSERT stops the test when nothing was stored, since
    // the queries below would be pointless.
    const int id = IdDe(QStringLiteral("9590"));
    ASSERT_NE(id, 0);
    EXPECT_EQ(form->Seccionamento_Id(), id);
    // The user id is the one the base class put in the session, though the note says "Sistema".
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Situacao, '/', Obs, '/', Usuario_Id) FROM SeccionamentoSituacao"
                                   " WHERE Seccionamento_Id = :S"),
                    {{"S", id}}),
              QStringLiteral("Normal/Sistema/9501"));
    // 9504 is left out as "QBX", 9505 as inactive and 9506 as "air", while 9503 counts although
    // its category is written "Road". The -1 stands for undecided.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Gateway_Id, ':', Habilitado) FROM SeccionamentoTaxaAdministrativa"
                                   " WHERE Seccionamento_Id = :S ORDER BY Id"),
                    {{"S", id}}),
              QStringLiteral("9501:-1|9502:-1|9503:-1"));
    // The history stores the PessoaEmpresa id 9511, not the Pessoa id 9501. The date is checked
    // only for presence here; its value is tested with the company history.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(Pessoa_Id_Empresa, '/', Usuario_Id, '/', DataHoraRegistro IS NOT NULL)"
                             " FROM SeccionamentoAgenciadora WHERE Seccionamento_Id = :S"),
              {{"S", id}}),
        QStringLiteral("9511/9501/1"));
    // NovaSecao never sets this rate: it is the 2.5 recorded for the chosen company.
    EXPECT_EQ(form->dsMestre->FieldByName("PercentualIntermediacao").AsCurrency(), Currency::fromDouble(2.5));
    // The gateway page shows them undecided: an empty "Habilitado".
    ASSERT_EQ(form->dsTaxaAdministrativa->RecordCount(), 3);
    // The stored -1 must not reach the user as a number.
    EXPECT_EQ(form->dsTaxaAdministrativa->FieldByName("Habilitado").DisplayText(), QString());
    // The new section passes the login's situation check.
    EXPECT_EQ(Texto(QStringLiteral("SELECT Situacao FROM SeccionamentoSituacao WHERE Seccionamento_Id = :S"
                                   " ORDER BY Id DESC LIMIT 1"),
                    {{"S", id}}),
              QStringLiteral("Normal"));
}

// A step of the insert that fails takes the section and every row written before it with it.
TEST_F(CadSeccionamento, InclusaoQueFalhaNaoDeixaNada)
{
    // Makes the database refuse the first fee row, so the insert fails partway through its
    // automatic steps.
    KyTestDb::instance().exec({QStringLiteral(
        "CREATE TRIGGER TR_Teste_TaxaAdministrativa BEFORE INSERT ON SeccionamentoTaxaAdministrativa FOR EACH ROW"
        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gateway fora do ar'")});
    TFCadSeccionamento* form = ExibirCadSeccionamento();
    const auto erro = Erro([&] { NovaSecao(form, QStringLiteral("9591"), QStringLiteral("9501")); });
    ASSERT_TRUE(erro);
    // Only the start of the message is fixed, because the database's own text follows it; the next
    // check looks for that text.
    EXPECT_TRUE(erro->startsWith(QStringLiteral("Problemas ao inserir Seccionamento taxa administrativa automático: ")))
        << erro->toStdString();
    EXPECT_TRUE(erro->contains(QStringLiteral("gateway fora do ar")));
    // The row stays in insert state with what was typed, so the user can correct it or try again.
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsInsert);
    // The base class creates no "Sistema" situation and no company history, so zero in these three
    // counts means the whole insert was rolled back.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Seccionamento WHERE Codigo = '9591'")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SeccionamentoSituacao WHERE Obs = 'Sistema'")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SeccionamentoAgenciadora")), 0);
    // Leaves insert state before the teardown releases the form.
    form->dsMestre->Cancel();
}

// A situation equal to the current one in any letter case is refused; another one is appended and
// the grid lands on it.
TEST_F(CadSeccionamento, SituacaoRepetidaRecusadaENovaNoFimDaGrade)
{
    TFCadSeccionamento* form = Abrir(kAgencia);
    form->AdicionarSituacao(QStringLiteral("Bloqueada"), QStringLiteral("Inadimplente"));
    // Changes the stored text directly in the table, so "Bloqueada" is now compared with
    // "BLOQUEADA" and must still count as the same situation.
    KyTestDb::instance().exec({QStringLiteral("UPDATE SeccionamentoSituacao SET Situacao = 'BLOQUEADA'"
                                              " WHERE Seccionamento_Id = 9501")});
    EXPECT_EQ(Erro([&] { form->AdicionarSituacao(QStringLiteral("Bloqueada"), QStringLiteral("De novo")); }),
              QStringLiteral("Esta situação já está ativa."));

    form->Assistente->setActivePage(form->pagSituacao);
    ASSERT_TRUE(form->dsSituacao->Active());
    // One row: the refused repetition left nothing behind.
    EXPECT_EQ(form->dsSituacao->RecordCount(), 1);
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<TFSeccionamentoSituacaoDlg*>(w);
        ASSERT_NE(d, nullptr);
        // The first item of the list is "Normal", as the grid shows further down; it differs from
        // the current situation, so it is accepted.
        d->cbxSituacao->setItemIndex(0);
        d->edtObs->setText(QStringLiteral("Pagamento em dia"));
        d->setModalResult(mrOk);
        // Lets the dialog act on the result just set. closeIfOpen then ends it if it refused to
        // close, so the test cannot hang on a modal window.
        Processar();
        closeIfOpen(*d);
    });
    form->wwNavSituacaoNovo->Click();
    Processar();
    EXPECT_EQ(form->dsSituacao->RecordCount(), 2);
    // The cursor is on the new row, the second of two, and not back at the top after the reload.
    EXPECT_EQ(form->dsSituacao->RecNo(), 2);
    EXPECT_EQ(form->dsSituacao->FieldByName("Situacao").AsString(), QStringLiteral("Normal"));
    // The grid shows the user's name although the table stores the id.
    EXPECT_EQ(form->dsSituacao->FieldByName("Usuario").AsString(), QStringLiteral("ZZ Secoes"));
    EXPECT_FALSE(form->dsSituacao->FieldByName("Id").Visible());
    EXPECT_EQ(form->dsSituacao->FieldByName("DataHoraRegistro").DisplayLabel(),
              QStringLiteral("Data e hora de registro"));
}

// The dialog keeps what was typed through each refusal (no situation, no note, the current
// situation) until Cancel; the Insert key of the grid opens it too.
TEST_F(CadSeccionamento, DialogoDeSituacaoRecusaEMostraDeNovo)
{
    // Collects the error boxes raised while the dialog is open, so their texts can be compared in
    // order at the end.
    Mensagens caixas;
    TFCadSeccionamento* form = Abrir(kAgencia);
    // Makes "Normal" the current situation, which the third attempt below then repeats.
    form->AdicionarSituacao(QStringLiteral("Normal"), QStringLiteral("Abertura"));
    form->Assistente->setActivePage(form->pagSituacao);
    QStringList vistas;
    QString titulo;
    whenModal([&vistas, &titulo](QWidget* w) {
        auto* d = qobject_cast<TFSeccionamentoSituacaoDlg*>(w);
        ASSERT_NE(d, nullptr);
        titulo = d->windowTitle();
        // Presses OK and notes whether the dialog survived it, giving one entry in vistas per
        // attempt.
        auto ok = [d, &vistas] {
            d->setModalResult(mrOk);
            Processar();
            vistas << (d->isVisible() ? QStringLiteral("aberto") : QStringLiteral("fechado"));
        };
        // The three attempts advance one field at a time: nothing filled in, then a situation
        // without a note, then both but with the situation already in force.
        ok();
        d->cbxSituacao->setItemIndex(0);
        ok();
        d->edtObs->setText(QStringLiteral("Reabertura"));
        ok();
        // Checked after the third refusal: the dialog still holds the note and the choice, so
        // nothing has to be typed again.
        EXPECT_EQ(d->edtObs->Text(), QStringLiteral("Reabertura"));
        EXPECT_EQ(d->cbxSituacao->Text(), QStringLiteral("Normal"));
        d->setModalResult(mrCancel);
        Processar();
        closeIfOpen(*d);
    });
    // The callback above runs inside this call, while the dialog is on screen.
    sendKey(form->grdSituacao, Qt::Key_Insert);
    Processar();
    EXPECT_EQ(titulo, QStringLiteral("Situação do seccionamento"));
    EXPECT_EQ(vistas, (QStringList{"aberto", "aberto", "aberto"}));
    EXPECT_EQ(caixas.erros, (QStringList{QStringLiteral("O campo 'Situação' não pode ficar em branco."),
                                         QStringLiteral("O campo 'Observação' não pode ficar em branco"),
                                         QStringLiteral("Esta situação já está ativa.")}));
    // Only the row added at the start remains; neither the refusals nor Cancel wrote anything.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SeccionamentoSituacao WHERE Seccionamento_Id = 9501")), 1);
}

// A history row only when the company changes; the rows go with the section, and stay when the
// database refuses the delete.
TEST_F(CadSeccionamento, HistoricoDaEmpresaSoNaMudancaEExcluidoComASecao)
{
    TFCadSeccionamento* form = Abrir(kAgencia);
    TKyZDataSet* m = form->dsMestre;
    // One complete edit and post through the field's text, as if typed. It works on whichever
    // section the form currently shows, which is why it can be reused after Abrir changes section.
    const auto gravar = [m](const char* campo, const QString& texto) {
        m->Edit();
        m->FieldByName(campo).setText(texto);
        m->Post();
    };
    const QString historico = QStringLiteral("SELECT Pessoa_Id_Empresa FROM SeccionamentoAgenciadora"
                                             " WHERE Seccionamento_Id = :S ORDER BY Id");
    // Three posts and one history row: the first sets the company, the second touches only the
    // name, and the third types the same company as "09501".
    gravar("Empresa_Codigo", QStringLiteral("9501"));
    gravar("Nome", QStringLiteral("ZZ AGENCIA RENOMEADA"));
    gravar("Empresa_Codigo", QStringLiteral("09501"));
    EXPECT_EQ(Lista(historico, {{"S", kAgencia}}), QStringLiteral("9511"));
    gravar("Empresa_Codigo", QStringLiteral("9502"));
    gravar("Empresa_Codigo", QStringLiteral("9501"));
    // Going back to an earlier company adds a row of its own; the list is a sequence of changes,
    // not a set of companies.
    EXPECT_EQ(Lista(historico, {{"S", kAgencia}}), QStringLiteral("9511|9512|9511"));
    // The stamp is the section's local time.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM SeccionamentoAgenciadora WHERE Seccionamento_Id = 9501"
                                    " AND ABS(TIMESTAMPDIFF(SECOND, DataHoraRegistro,"
                                    " Func_HoraLocalSecc(9501, CURRENT_TIMESTAMP))) < 60")),
              3);

    // The section with a contract stays, and so does its history.
    Abrir(kComContrato);
    // Gives this section a history row, so the refused delete has something that could be lost.
    gravar("Empresa_Codigo", QStringLiteral("9502"));
    ASSERT_TRUE(Erro([m] { m->Delete(); }));
    // The row is still there, so removing the history and deleting the section succeed or fail
    // together.
    EXPECT_EQ(Lista(historico, {{"S", kComContrato}}), QStringLiteral("9512"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Seccionamento WHERE Id = 9503")), 1);

    // A section with nothing of other subsystems goes with its own rows.
    Abrir(kAgencia);
    form->AdicionarSituacao(QStringLiteral("Normal"), QStringLiteral("Abertura"));
    // This section was laid by SQL and not inserted through the form, so it has no automatic fee
    // row. One is added to give the delete something to remove.
    InserirTaxaAdministrativa(C(), kAgencia, 9501);
    m->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Seccionamento WHERE Id = 9501")), 0);
    for (const char* t : {"SeccionamentoAgenciadora", "SeccionamentoSituacao", "SeccionamentoTaxaAdministrativa"})
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Seccionamento_Id = 9501").arg(QLatin1String(t))),
                  0)
            << t;
}

// The contracts follow the tourism and outsourced types, the card the outsourced type and its
// right, the boarding fees the bus-station switch, the terminals their right: at once, without a
// post, whatever the letter case of the stored type.
TEST_F(CadSeccionamento, PaginasPorTipoEDireitos)
{
    TFCadSeccionamento* form = Abrir(kAgencia);
    TKyZDataSet* m = form->dsMestre;
    // The type and the bus-station switch go in; the three flags are the expected state of the
    // contract, card and boarding fee pages.
    struct Caso {
        const char* tipo;
        int rodoviaria;
        bool contrato, cartao, embarque;
    };
    // The same type appears in different letter cases, and "agência de turismo" with the switch on
    // shows that the boarding page depends on the switch and not on the type.
    for (const Caso& c :
         {Caso{"Agência", 0, false, false, false}, Caso{"AGÊNCIA DE TURISMO", 0, true, false, false},
          Caso{"agência de turismo", 1, true, false, true}, Caso{"AGÊNCIA TERCEIRIZADA", 0, true, true, false},
          Caso{"Agência terceirizada", 0, true, true, false}, Caso{"GARAGEM", 1, false, false, true}}) {
        m->Edit();
        m->FieldByName("Tipo").setAsString(QString::fromUtf8(c.tipo));
        m->FieldByName("eRodoviaria").setAsInteger(c.rodoviaria);
        // Read while the row is still being edited, so the pages must follow the field changes
        // without waiting for a post.
        EXPECT_EQ(form->pagContrato->isPageEnabled(), c.contrato) << c.tipo;
        EXPECT_EQ(form->pagSeccionamentoCartaoKycard->isPageEnabled(), c.cartao) << c.tipo;
        EXPECT_EQ(form->pagTaxaEmbarque->isPageEnabled(), c.embarque) << c.tipo;
        EXPECT_TRUE(form->pagSeccionamentoPDV->isPageEnabled());
        // Goes back to the stored type, so one case cannot influence the next.
        m->Cancel();
    }
    // A stored type counts as the same in any case.
    Abrir(kTerceirizada);
    // No field was edited this time: the page state comes from the type as stored, in capitals.
    EXPECT_TRUE(form->pagSeccionamentoCartaoKycard->isPageEnabled());
    Direito("actPermitirCadastrarCartaoKycard", false);
    Direito("actPermitirConfigurarPDV", false);
    // Rights changed while the form is open are not picked up by themselves here; the pages are
    // worked out again by this call.
    form->HabilitarPaginas();
    EXPECT_FALSE(form->pagSeccionamentoCartaoKycard->isPageEnabled());
    EXPECT_FALSE(form->pagSeccionamentoPDV->isPageEnabled());
    // The contract page stays, since it depends on the type and not on the two rights just
    // withdrawn.
    EXPECT_TRUE(form->pagContrato->isPageEnabled());
}

// The master's switches and items follow the user's rights when the screen is made.
TEST_F(CadSeccionamento, DireitosDaTelaPrincipal)
{
    // Taken away before the form is made, because the controls below get their state at that
    // moment.
    for (const char* a : DireitosSecao)
        Direito(a, false);
    TFCadSeccionamento* form = Abrir(kAgencia);
    for (TKyDBCheckBox* c : {form->chkPublico, form->chkBloquearVendaDinheiro, form->chkTempoBloquearAcessoExtra,
                             form->chkBloquearReservaPoltrona})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    // This switch has no right of its own among those removed, so it stays usable and shows that
    // the form was not disabled as a whole.
    EXPECT_TRUE(form->chkeRodoviaria->isEnabled());
    EXPECT_TRUE(form->edtCodigoANTT->ReadOnly());
    EXPECT_EQ(form->edtCodigoInstalacaoANTT->Editor()->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(form->mniAuditoriaELogSeccionamento->isVisible());
    // The history item is settled when the popup is about to open, so the signal is raised by hand
    // before looking at it.
    emit form->popMestre->aboutToShow();
    EXPECT_FALSE(form->mniHistoricoBloqueioReservaPoltrona->isVisible());
    EXPECT_TRUE(form->dsSeccionamentoOrvita->Metadata().FindField(QStringLiteral("Codigo"))->has(ffReadOnly));
    // Abrir would otherwise return the existing form, still set up without the rights. The old
    // pointer must not be used after this; form is assigned again below.
    LiberarForms();

    for (const char* a : DireitosSecao)
        Direito(a, true);
    form = Abrir(kAgencia);
    EXPECT_TRUE(form->chkPublico->isEnabled());
    EXPECT_FALSE(form->edtCodigoANTT->ReadOnly());
    EXPECT_TRUE(form->mniAuditoriaELogSeccionamento->isVisible());
    emit form->popMestre->aboutToShow();
    EXPECT_TRUE(form->mniHistoricoBloqueioReservaPoltrona->isVisible());
    EXPECT_TRUE(form->dsSeccionamentoOrvita->Metadata().FindField(QStringLiteral("Email"))->has(ffHistory));
}

// The reservation time is a duration; a negative one, and an undecided intermediation, are dealt
// with on the post.
TEST_F(CadSeccionamento, ExpiraReservaComoDuracaoEIntermediacaoIndecisa)
{
    TFCadSeccionamento* form = Abrir(kAgencia);
    TKyZDataSet* m = form->dsMestre;
    m->Edit();
    // The text is hours and minutes, the value is whole minutes: "00:30" becomes 30 and is shown
    // as "00:30" again.
    m->FieldByName("ExpiraReserva").setText(QStringLiteral("00:30"));
    EXPECT_EQ(m->FieldByName("ExpiraReserva").AsInteger(), 30);
    EXPECT_EQ(m->FieldByName("ExpiraReserva").DisplayText(), QStringLiteral("00:30"));
    // A negative, undecided value is not refused: the post turns it into 0, as the "30/0" read
    // from the table shows.
    m->FieldByName("IntermediacaoAtiva").setAsInteger(-2);
    m->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(ExpiraReserva, '/', IntermediacaoAtiva) FROM Seccionamento"
                                   " WHERE Id = 9501")),
              QStringLiteral("30/0"));
    m->Edit();
    // The field accepts the negative duration as text; the refusal comes at Post and leaves the
    // row in edit state.
    m->FieldByName("ExpiraReserva").setText(QStringLiteral("-00:10"));
    EXPECT_EQ(Erro([m] { m->Post(); }), QStringLiteral("Valor inválido no campo 'Expira reserva'"));
    EXPECT_EQ(m->State(), TDataSetState::dsEdit);
    m->Cancel();
    EXPECT_EQ(Texto(QStringLiteral("SELECT ExpiraReserva FROM Seccionamento WHERE Id = 9501")), QStringLiteral("30"));
}

// Typed ids and codes reach the database only as values.
TEST_F(CadSeccionamento, LookupsDoMestre)
{
    TFCadSeccionamento* form = Abrir(kAgencia);
    TKyZDataSet* m = form->dsMestre;
    // One edit covers the whole test: a refused lookup raises its error without ending the edit.
    m->Edit();
    struct Caso {
        const char* campo;
        const char* texto;
        const char* erro;
    };
    // 9503 exists as a person but is not a company, so it is refused like a missing one. Text that
    // is not a whole number fails on conversion, and a company code is padded to five digits,
    // hence 09599 in the message.
    for (const Caso& c : {Caso{"Localidade_Id", "9599", "Localidade não cadastrada ou indisponivel: 9599"},
                          Caso{"Localidade_Id", "9501 OR 1=1", "'9501 OR 1=1' não é um valor inteiro válido"},
                          Caso{"Pessoa_Id", "9503", "Pessoa não cadastrada ou indisponível: 9503"},
                          Caso{"Seccionamento_Codigo", "9599", "Seccionamento não cadastrado ou indisponível: 9599"},
                          Caso{"Empresa_Codigo", "9599", "Empresa não cadastrada ou indisponível: 09599"}})
        EXPECT_EQ(Erro([&] { m->FieldByName(c.campo).setText(QString::fromLatin1(c.texto)); }),
                  QString::fromUtf8(c.erro))
            << c.campo << " " << c.texto;
    // Clearing the id must clear the name and the state copied from it, or the screen would show a
    // locality that is no longer set.
    m->FieldByName("Localidade_Id").setText(QString());
    EXPECT_TRUE(m->FieldByName("Localidade_Nome").IsNull());
    EXPECT_TRUE(m->FieldByName("UF_Sigla").IsNull());
    // Spaces around a typed id are ignored.
    m->FieldByName("Localidade_Id").setText(QStringLiteral(" 9501 "));
    EXPECT_EQ(m->FieldByName("UF_Sigla").AsString(), QStringLiteral("ZS"));
    m->FieldByName("Seccionamento_Codigo").setText(QStringLiteral("9502"));
    EXPECT_EQ(m->FieldByName("Seccionamento_Nome").AsString(), QStringLiteral("ZZ TERCEIRIZADA"));
    m->Post();
    // The typed code is stored as the id of the administering section; 9502 is both code and id in
    // the test network.
    EXPECT_EQ(Contar(QStringLiteral("SELECT Seccionamento_Id_Administracao FROM Seccionamento WHERE Id = 9501")),
              kTerceirizada);
}

// The seat-reservation history of the current section, and the audit of every section, newest
// first and at most 50,000 rows; each says so when it has nothing.
TEST_F(CadSeccionamento, ItensDoMenuDoMestre)
{
    TFCadSeccionamento* form = ExibirCadSeccionamento();
    // With no current section the history has nothing to look up, so it complains about the
    // selection. The audit is not tied to a section and reports only that no record was found.
    EXPECT_EQ(Erro([form] { form->mniHistoricoBloqueioReservaPoltronaClick(); }),
              QStringLiteral("Nenhum seccionamento selecionado!"));
    EXPECT_EQ(Erro([form] { form->mniAuditoriaELogSeccionamentoClick(); }),
              QStringLiteral("Nenhum registro encontrado."));
    Abrir(kAgencia);
    // Now a section is selected but its reservation setting has never changed, which gives a
    // different message.
    EXPECT_EQ(Erro([form] { form->mniHistoricoBloqueioReservaPoltronaClick(); }),
              QStringLiteral("Não existem históricos de bloqueio de reserva de poltronas!"));

    TKyZDataSet* m = form->dsMestre;
    m->Edit();
    m->FieldByName("BloquearReservaPoltrona").setAsInteger(1);
    // Posting the changed switch is what creates the single history row counted below.
    m->Post();
    int linhas = 0;
    QString titulo;
    // Returns at once: it only registers the callback, which fills both variables by reference
    // when the window opens in the next call.
    LinhasDaJanela(linhas, titulo);
    form->mniHistoricoBloqueioReservaPoltronaClick();
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(titulo, QStringLiteral("Histórico de bloqueio de reserva de poltronas"));

    // The first insert spreads 50,002 rows over seven section entities with seq MOD 7, past the
    // limit of 50,000, with values of 150 characters. The second adds one newer section row, key
    // 777777, and one for "Linha" that must stay out.
    KyTestDb::instance().exec({
        QStringLiteral(
            "INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao,"
            " HoraOperacao, Usuario) SELECT 'Alteracao', ELT(1 + seq MOD 7, 'Seccionamento',"
            " 'SeccionamentoTaxaServico', 'SeccionamentoBPeEmpresa', 'SeccionamentoAgenciadora',"
            " 'SeccionamentoCatracaEletronica', 'SeccionamentoSituacao', 'SeccionamentoTaxaAdministrativa'),"
            " seq, 'Nome', REPEAT('x', 150), 1, '2025-01-01', '10:00:00', 9501 FROM seq_1_to_50002"),
        QStringLiteral(
            "INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao,"
            " HoraOperacao, Usuario) VALUES ('Alteracao', 'Seccionamento', 777777, 'Nome', 'a mais nova', 1,"
            " '2025-02-01', '10:00:00', 9501), ('Alteracao', 'Linha', 1, 'Nome', 'de outra', 1,"
            " '2025-02-01', '10:00:00', 9501)"),
    });
    QString primeira, valor;
    whenModal([&](QWidget* w) {
        titulo = w->windowTitle();
        auto* g = w->findChild<TKyDBGrid*>();
        DataSet* d = g->DataSource()->DataSet();
        linhas = d->RecordCount();
        // The first row is read for its key to check the order; the next one supplies a long value
        // to check the shortened display.
        d->First();
        primeira = d->FieldByName("Chave").AsString();
        d->Next();
        valor = d->FieldByName("Valor").DisplayText();
        qobject_cast<QDialog*>(w)->done(0);
    });
    form->mniAuditoriaELogSeccionamentoClick();
    EXPECT_EQ(titulo, QStringLiteral("Auditoria e logs"));
    // At least 50,003 rows qualify, so exactly 50,000 means the limit was applied.
    EXPECT_EQ(linhas, 50000);
    // The February row comes before the January ones, so the limit cuts off the oldest rows and
    // not the newest.
    EXPECT_EQ(primeira, QStringLiteral("777777"));
    // The stored 150 characters are displayed as 100.
    EXPECT_EQ(valor.size(), 100);
}

} // namespace secoesCadastro
