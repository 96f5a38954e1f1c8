// The fares by coefficient over the real tables: every change of a validity or a coefficient
// behind the confirmation, the authority fixed once a validity has coefficients (also against
// another workstation), the vehicle and floor types resolved to the authority's own rows, the
// generation from another validity in one transaction, and the copy of the add-ons through the
// registry's menu with its choosers, password and progress.

#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyProgressDlg.h"
#include "KySenhas.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyUserControl.h"
#include "uAbridores.h"
#include "uCadVigenciaTarifa.h"
#include "uCadastrosTarifa.h"
#include "uConfSenhaDlg.h"
#include "uGerarCoeficienteTarifarioDlg.h"
#include "uMsgDadosDlg.h"

#include "tarifas_vigencia_apoio.h"

#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <memory>

// Inside the fixture's namespace: the other suites of this program share one translation unit.
namespace vigencias {

using kyforms::EscolherNaBusca;

// Compared whole, line breaks included, so any change to the wording of the question has to be
// repeated here.
const QString SConfirmacao = QStringLiteral("A inclusão, alteração ou exclusão de vigências e coeficientes "
                                            "tarifários\r\ncausam alterações nas tarifas para vendas de passagens."
                                            "\r\n\r\nDeseja continuar com esta operação?");

// Common ground of the suites below: it opens the registry on one validity and, when asked, on its
// coefficient page. The derived fixtures add the generation dialog or the copy of add-ons on top
// of that.
class Registro : public Vigencias {
protected:
    static TFCadVigenciaTarifa* Abrir(int vigencia)
    {
        TFCadVigenciaTarifa* form = ExibirCadVigenciaTarifa();
        // The registry opens with no validity, so the filter is what brings the wanted one in.
        form->Filtrar(form->dsMestre, QStringLiteral("VigenciaTarifa.Id = ") + QString::number(vigencia));
        return form;
    }

    // The coefficient page of the validity, entered.
    static TFCadVigenciaTarifa* PaginaCoeficientes(int vigencia)
    {
        TFCadVigenciaTarifa* form = Abrir(vigencia);
        // Changing the page counts as entering it, and that decides when the confirmation is asked
        // again for inserts and edits of coefficients.
        form->Assistente->setActivePage(form->pagCoeficiente);
        return form;
    }

    // Gives the field's value as text; where the formatting shown on screen matters, the tests
    // read DisplayText instead.
    static QString Valor(DataSet* ds, const char* campo) { return ds->FieldByName(campo).AsString(); }

    // A member and not a local, so that it lasts through the whole test and goes with the fixture.
    kyforms::AjustesBuscaTemporarios ajustes;
};

TEST_F(Registro, CadaAlteracaoDeVigenciaPassaPelaConfirmacao)
{
    RegistrarCadastrosTarifa();
    Abridor(QStringLiteral("ExibirCadVigenciaTarifa"))();
    TFCadVigenciaTarifa* form = FindForm<TFCadVigenciaTarifa>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarifa por coeficiente"));
    EXPECT_TRUE(form->dsMestre->IsEmpty());
    // There is nothing to hang coefficients on until a validity is loaded; the page opens once
    // "Localizar" has found one.
    EXPECT_FALSE(form->pagCoeficiente->isPageEnabled());

    // "Localizar" by the validity's id.
    EscolherNaBusca(QStringLiteral("9751"));
    // The answer to the search is prepared before the click, since the search runs inside it.
    form->navMestreLocalizar->Click();
    Processar();
    ASSERT_EQ(form->dsMestre->RecordCount(), 1);
    EXPECT_EQ(Valor(form->dsMestre, "PoderConcedente_Descricao"), QStringLiteral("ZV PODER A"));
    // Shown with two decimals and a comma, although the column keeps four, as the 7,1234 further
    // down shows.
    EXPECT_EQ(form->dsMestre->FieldByName("TarifaMinima").DisplayText(), QStringLiteral("8,00"));
    EXPECT_TRUE(form->pagCoeficiente->isPageEnabled());

    // Refused: insert, edit and delete change nothing, silently.
    {
        // In a block of its own, so that the No answers end before the Yes ones below begin.
        Mensagens nao(mrNo);
        // "(abort)" is what Erro gives for an operation dropped without a message. The three
        // recorded texts are the questions alone, one per operation.
        EXPECT_EQ(Erro([&] { form->dsMestre->Append(); }), QStringLiteral("(abort)"));
        EXPECT_EQ(Erro([&] { form->dsMestre->Edit(); }), QStringLiteral("(abort)"));
        EXPECT_EQ(Erro([&] { form->dsMestre->Delete(); }), QStringLiteral("(abort)"));
        EXPECT_EQ(nao.textos, (QStringList{SConfirmacao, SConfirmacao, SConfirmacao}));
    }
    // A refused Append or Edit must not leave the dataset halfway into editing.
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VigenciaTarifa WHERE PoderConcedente_Id = 9751")), 2);

    // Accepted: a new validity starts with its coefficients not temporary; the money exact.
    Mensagens sim(mrYes);
    form->dsMestre->Append();
    EXPECT_EQ(form->dsMestre->FieldByName("Temporario").AsInteger(), 0);
    // setText resolves the typed code, and the description is filled at once, before any Post.
    form->dsMestre->FieldByName("PoderConcedente_Id").setText(QStringLiteral("9752"));
    EXPECT_EQ(Valor(form->dsMestre, "PoderConcedente_Descricao"), QStringLiteral("ZV PODER B"));
    form->dsMestre->FieldByName("VigenciaTarifaData").setText(QStringLiteral("01/03/2027"));
    form->dsMestre->FieldByName("TarifaMinima").setText(QStringLiteral("7,1234"));
    form->dsMestre->Post();
    // Validity 9753 already belongs to this authority, so it is excluded to leave just the new
    // row.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(VigenciaTarifaData, ' ', TarifaMinima, ' ', Temporario)"
                                   " FROM VigenciaTarifa WHERE PoderConcedente_Id = 9752 AND Id <> 9753")),
              QStringLiteral("2027-03-01 7.1234 0"));
    EXPECT_EQ(Erro([&] {
                  form->dsMestre->Append();
                  form->dsMestre->Post();
              }),
              QStringLiteral("O campo 'Poder concedente' deve ter um valor"));
    // The refused Post left the new row in edit; it is dropped before moving to another record.
    form->dsMestre->Cancel();
    ASSERT_TRUE(form->dsMestre->Locate(QStringLiteral("PoderConcedente_Id"), Variant(9752)));
    form->dsMestre->Delete();
    // Back to the one validity this authority had before the test, 9753.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VigenciaTarifa WHERE PoderConcedente_Id = 9752")), 1);
}

TEST_F(Registro, PoderConcedenteFixoQuandoHaCoeficientes)
{
    Mensagens m(mrYes);
    const QString fixo = QStringLiteral("Não é permitido alterar o poder concedente.");
    TFCadVigenciaTarifa* form = Abrir(kVig2025);
    // Read again after each open, which makes the fields anew.
    const auto poder = [form]() -> Field& { return form->dsMestre->FieldByName("PoderConcedente_Id"); };
    // Editing a validity that has coefficients is allowed; only the change of its authority is
    // refused.
    form->dsMestre->Edit();
    // Typed or searched: refused before the search window comes up.
    EXPECT_EQ(Erro([&] { poder().setText(QStringLiteral("9752")); }), fixo);
    // No search answer is prepared here, because the refusal has to come before any window opens.
    EXPECT_EQ(Erro([&] { form->edtPoderConcedente_Id->ButtonClick(); }), fixo);
    form->dsMestre->Cancel();
    EXPECT_EQ(Texto(QStringLiteral("SELECT PoderConcedente_Id FROM VigenciaTarifa WHERE Id = 9751")),
              QStringLiteral("9751"));

    // Without coefficients the authority changes, unknown codes refused.
    form->Filtrar(form->dsMestre, QStringLiteral("VigenciaTarifa.Id = 9752"));
    form->dsMestre->Edit();
    // An unknown code is named in the message, and the row stays in edit for the next attempt.
    EXPECT_EQ(Erro([&] { poder().setText(QStringLiteral("9799")); }),
              QStringLiteral("Poder concedente não cadastrado ou indisponível: 9799"));
    EscolherNaBusca(QStringLiteral("ZV PODER B"));
    form->edtPoderConcedente_Id->ButtonClick();
    Processar();
    EXPECT_EQ(Valor(form->dsMestre, "PoderConcedente_Descricao"), QStringLiteral("ZV PODER B"));

    // A coefficient stored meanwhile by another workstation: the change is refused where it is written.
    KyTestDb::instance().exec({QStringLiteral("INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id,"
                                              " VeiculoPoderConcedente_Id, PisoPoderConcedente_Id, Valor)"
                                              " VALUES (9752, 9761, 9771, 0.1)")});
    // The check made when the field changed had already passed. Only another look at the stored
    // coefficients during Post can notice the row added since.
    EXPECT_EQ(Erro([&] { form->dsMestre->Post(); }), fixo);
    form->dsMestre->Cancel();
    EXPECT_EQ(Texto(QStringLiteral("SELECT PoderConcedente_Id FROM VigenciaTarifa WHERE Id = 9752")),
              QStringLiteral("9751"));
}

TEST_F(Registro, CoeficientesDigitadosOuBuscadosDoPoderDaVigencia)
{
    Mensagens m(mrYes);
    TFCadVigenciaTarifa* form = PaginaCoeficientes(kVig2026);
    TKyZDataSet* ds = form->dsCoeficiente;
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_TRUE(form->navCoeficienteGerar->isEnabled());

    // Asked once for the page's inserts and edits.
    ds->Append();
    // The button goes off as soon as a row is being inserted, before anything is stored.
    EXPECT_FALSE(form->navCoeficienteGerar->isEnabled());
    // The references are kept across several posts, which is possible because the dataset is not
    // reopened while they are in use. Opening it again would make the fields anew and leave them
    // dangling.
    Field& veiculo = ds->FieldByName("TipoVeiculo_Id");
    Field& piso = ds->FieldByName("TipoPiso_Id");
    struct Caso {
        Field* campo;
        const char* digitado;
        const char* mensagem; // nullptr: accepted
    };
    // The refused texts come first, so that the two accepted ones leave the row resolved for the
    // check after the loop.
    const Caso casos[] = {
        {&veiculo, "9753", "Veículo x poder concedente não cadastrado ou indisponível: 9753"},
        {&veiculo, "x", "'x' não é um valor inteiro válido"},
        {&piso, "9799", "Piso x poder concedente não cadastrado ou indisponível: 9799"},
        {&veiculo, "9752", nullptr},
        {&piso, "9752", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        const auto erro = Erro([&] { c.campo->setText(QLatin1String(c.digitado)); });
        // A null message becomes nullopt, meaning no error. The expected texts contain accents,
        // hence fromUtf8; the typed ones are plain ASCII and can go as Latin-1.
        EXPECT_EQ(erro, c.mensagem ? std::optional(QString::fromUtf8(c.mensagem)) : std::nullopt);
    }
    // The user types the general type, 9752 for both, and the row stores the authority's own
    // records for it, 9762 for the vehicle and 9772 for the floor.
    EXPECT_EQ(Valor(ds, "VeiculoPoderConcedente_Id") + QLatin1Char('/') + Valor(ds, "TipoVeiculo_Descricao")
                  + QLatin1Char('/') + Valor(ds, "PisoPoderConcedente_Id") + QLatin1Char('/')
                  + Valor(ds, "TipoPiso_Descricao"),
              QStringLiteral("9762/ZV LEITO/9772/ZV TERRA"));
    // One decimal more than the column keeps: 0.1234567 is stored as 0.123457.
    ds->FieldByName("Valor").setText(QStringLiteral("0,1234567"));
    ds->Post();

    // The search of the column offers the authority's types; an emptied type clears its row.
    ds->Append();
    EscolherNaBusca(QStringLiteral("ZV EXECUTIVO"));
    // The button's handler works on the selected column, so the vehicle column is selected before
    // it is called.
    form->grdCoeficiente->setSelectedIndex(form->grdCoeficiente->FindColumn(QStringLiteral("TipoVeiculo_Id"))->Index());
    form->grdCoeficiente->OnEditButtonClick(*form->grdCoeficiente);
    Processar();
    // The search finds the type by its description, and the stored key is again the authority's
    // row, 9761.
    EXPECT_EQ(Valor(ds, "VeiculoPoderConcedente_Id"), QStringLiteral("9761"));
    piso.setText(QStringLiteral("9751"));
    piso.setText(QString());
    EXPECT_TRUE(ds->FieldByName("PisoPoderConcedente_Id").IsNull());
    EXPECT_TRUE(ds->FieldByName("TipoPiso_Descricao").IsNull());
    piso.setText(QStringLiteral("9751"));
    ds->FieldByName("Valor").setText(QStringLiteral("0,5"));
    ds->Post();
    EXPECT_EQ(m.textos, QStringList{SConfirmacao});
    // The list does not follow the order of insertion: the pair 9751/9751 was stored second and
    // comes first.
    EXPECT_EQ(Coeficientes(kVig2026), QStringLiteral("9751/9751=0.500000|9752/9752=0.123457"));
    // Two coefficients inserted with four history rows each, so 8. Chave holds the coefficient's
    // id, which ties the history to this validity.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico h JOIN CoeficienteTarifario c"
                                    " ON c.Id = h.Chave WHERE h.Entidade = 'CoeficienteTarifario'"
                                    " AND c.VigenciaTarifa_Id = 9752")),
              2 * 4);

    // Deleting asks every time; with the last one gone "Gerar" is back.
    m.textos.clear();
    ds->Delete();
    // One coefficient is still there, so the button stays off until the second Delete.
    EXPECT_FALSE(form->navCoeficienteGerar->isEnabled());
    ds->Delete();
    EXPECT_EQ(m.textos, (QStringList{SConfirmacao, SConfirmacao}));
    EXPECT_TRUE(form->navCoeficienteGerar->isEnabled());

    // Entering the page again asks again.
    form->Assistente->setActivePage(form->pagMestre);
    form->Assistente->setActivePage(form->pagCoeficiente);
    m.textos.clear();
    ds->Append();
    EXPECT_EQ(m.textos, QStringList{SConfirmacao});
    ds->Cancel();
}

// Drives the generation dialog without its modal loop: the tests call the handlers for showing,
// calculating and closing directly, so that an error comes back through Erro. The form stands on
// the empty validity of 2026, the one to be filled.
class Geracao : public Registro {
protected:
    void SetUp() override
    {
        Registro::SetUp();
        form = PaginaCoeficientes(kVig2026);
        dlg.reset(CreateForm<TFGerarCoeficienteTarifarioDlg>());
        dlg->setFormVigenciaTarifa(form);
        // Called by hand, as the window is never really shown, and only after the dialog has been
        // given its registry form. The tests then find the authority and the dates already filled
        // in.
        dlg->FormShow();
    }

    void TearDown() override
    {
        // The dialog was given the registry form, so it goes before the base teardown. Left to the
        // unique_ptr it would survive until the fixture itself is destroyed.
        dlg.reset();
        Registro::TearDown();
    }

    // Calcular from the validity of that date with the percentage typed.
    std::optional<QString> Calcular(const char* data, const char* reajuste)
    {
        // The date must be written as in the list, day first; one that is not offered gives the
        // index -1.
        dlg->cbxVigencia->setItemIndex(dlg->cbxVigencia->Items().indexOf(QLatin1String(data)));
        dlg->edtReajuste->setText(QLatin1String(reajuste));
        return Erro([&] { dlg->btnCalcularClick(); });
    }

    // The preview as "vehicle/floor current adjusted", as the grid shows them.
    QString Previa() const
    {
        QStringList r;
        // Walks the dialog's own preview dataset and leaves it at the end, so its current row is
        // not kept.
        TKyClientDataSet& p = *dlg->cds;
        for (p.First(); !p.Eof(); p.Next())
            r << p.FieldByName("TipoVeiculo_Descricao").AsString() + QLatin1Char('/')
                     + p.FieldByName("TipoPiso_Descricao").AsString() + QLatin1Char(' ')
                     + p.FieldByName("ValorAtual").DisplayText() + QLatin1Char(' ')
                     + p.FieldByName("ValorReajustado").DisplayText();
        return r.join(QLatin1Char('|'));
    }

    std::optional<QString> Ok()
    {
        // The rows are stored while the dialog is asked whether it may close, and only for an OK,
        // so the result is set first. A refusal or failure shows up as the error returned; the
        // value left in fechar is not looked at.
        dlg->setModalResult(mrOk);
        bool fechar = true;
        return Erro([&] { dlg->FormCloseQuery(fechar); });
    }

    // The dialog's OK is the wizard's Finish button, which stays off until there is a preview to
    // store.
    bool OkHabilitado() const { return dlg->pagMestre->enabledButtons().contains(WizardButtonKind::Finish); }

    TFCadVigenciaTarifa* form = nullptr;
    std::unique_ptr<TFGerarCoeficienteTarifarioDlg> dlg;
};

TEST_F(Geracao, PelaPorcentagemGuardandoAsSeisCasas)
{
    Mensagens m(mrYes);
    EXPECT_EQ(dlg->edtPoderConcedente->Text(), QStringLiteral("ZV PODER A"));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Geração automática de coeficientes tarifários"));
    // The validity being filled is offered too, and gives nothing while it is empty.
    EXPECT_EQ(dlg->cbxVigencia->Items(), (QStringList{QStringLiteral("01/01/2026"), QStringLiteral("01/01/2025")}));
    EXPECT_EQ(Calcular("01/01/2026", "0"), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_FALSE(OkHabilitado());

    // A negative percentage lowers the value: 0.125000 with -10 gives 0.112500. Only the first row
    // of the preview is compared here.
    EXPECT_EQ(Calcular("01/01/2025", "-10"), std::nullopt);
    EXPECT_EQ(Previa().section(QLatin1Char('|'), 0, 0), QStringLiteral("ZV EXECUTIVO/ZV ASFALTO 0,125000 0,112500"));
    // A second calculation replaces the preview and does not add to it. With 10 percent 0.125000
    // gives 0.137500, 0.200000 gives 0.220000, and 0.333333 gives 0.3666663, kept as 0.366666.
    EXPECT_EQ(Calcular("01/01/2025", "10"), std::nullopt);
    EXPECT_EQ(Previa(), QStringLiteral("ZV EXECUTIVO/ZV ASFALTO 0,125000 0,137500|ZV EXECUTIVO/ZV TERRA 0,200000 "
                                       "0,220000|ZV LEITO/ZV ASFALTO 0,333333 0,366666"));
    EXPECT_TRUE(OkHabilitado());
    EXPECT_EQ(Ok(), std::nullopt);
    // One question covers the whole generation, not one for each of the three rows.
    EXPECT_EQ(m.textos, QStringList{SConfirmacao});
    EXPECT_EQ(Coeficientes(kVig2026), QStringLiteral("9751/9751=0.137500|9751/9752=0.220000|9752/9751=0.366666"));
    EXPECT_EQ(form->dsCoeficiente->RecordCount(), 3);
    // After the generation the grid stands on the first coefficient, not on the last one stored.
    EXPECT_EQ(form->dsCoeficiente->RecNo(), 1);
    EXPECT_FALSE(form->navCoeficienteGerar->isEnabled());
}

TEST_F(Geracao, RecusaOuErroNaoGuardaNadaEODialogoFica)
{
    ASSERT_EQ(Calcular("01/01/2025", "0"), std::nullopt);
    {
        Mensagens nao(mrNo);
        // A No leaves through the same silent abort as in the registry, and the preview is still
        // there for the second attempt below.
        EXPECT_EQ(Ok(), QStringLiteral("(abort)"));
        EXPECT_EQ(nao.textos, QStringList{SConfirmacao});
    }
    EXPECT_EQ(Coeficientes(kVig2026), QString());
    EXPECT_TRUE(form->dsCoeficiente->IsEmpty());
    EXPECT_TRUE(form->navCoeficienteGerar->isEnabled());

    // Another workstation stored the second pair meanwhile: the whole generation goes back, and
    // the grid shows what is stored.
    Mensagens sim(mrYes);
    KyTestDb::instance().exec({QStringLiteral("INSERT INTO CoeficienteTarifario (VigenciaTarifa_Id,"
                                              " VeiculoPoderConcedente_Id, PisoPoderConcedente_Id, Valor)"
                                              " VALUES (9752, 9761, 9772, 0.9)")});
    // The text of the error is not fixed; what matters is that OK fails.
    EXPECT_NE(Ok(), std::nullopt);
    // The first pair, 9751/9751, must be gone as well, and the other workstation's 0.9 must not be
    // overwritten.
    EXPECT_EQ(Coeficientes(kVig2026), QStringLiteral("9751/9752=0.900000"));
    EXPECT_EQ(form->dsCoeficiente->RecordCount(), 1);
    EXPECT_FALSE(form->dsCoeficiente->IsEditing());
}

TEST_F(Registro, GerarPeloBotaoComZeroPorCento)
{
    Mensagens m(mrYes);
    TFCadVigenciaTarifa* form = PaginaCoeficientes(kVig2026);
    // Prepared before the button is clicked, because the dialog runs modally inside that click.
    whenModal([](QWidget* w) {
        auto* g = qobject_cast<TFGerarCoeficienteTarifarioDlg*>(w);
        ASSERT_NE(g, nullptr);
        // Index 1 is the validity of 2025, as the list has the newest first. The change handler is
        // then called explicitly.
        g->cbxVigencia->setItemIndex(1);
        g->cbxVigenciaChange();
        // No percentage is typed, so the value the dialog opens with is used; the coefficients end
        // up equal to those of 2025, which means zero.
        g->btnCalcular->click();
        g->Assistente->button(WizardButtonKind::Finish)->click();
        Processar();
        // If Finish was refused the window would still be open and the click that opened it would
        // never return. Closing it lets the checks below report the failure.
        closeIfOpen(*g);
    });
    form->navCoeficienteGerar->Click();
    EXPECT_EQ(m.erros, QStringList());
    EXPECT_EQ(Coeficientes(kVig2026), Coeficientes(kVig2025));
}

// Adds what the copy needs beyond the registry: a user with a known password, the session and the
// user control that name this user, and the answers to the chain of windows the menu opens.
class CopiaAdicionais : public Registro {
protected:
    void SetUp() override
    {
        Registro::SetUp();
        // The hash is made when the fixture runs, from the same password that Responder types.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, SenhaHash) VALUES (9751, 'ZV Tarifas',"
                           " 'ZVTARIFA', 'U', '")
                + GerarHashSenha(QStringLiteral("Tarifa123")) + QStringLiteral("')"),
        });
        // The session, the user control and the row in Usuarios must all name the same user, 9751.
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZVTARIFA"));
        GetSession().SetAsInteger(QStringLiteral("Usuario_Id"), 9751);
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &Conexao();
        controle.CurrentUser =
            TUserDef{9751, 0, QStringLiteral("ZV Tarifas"), QStringLiteral("ZVTARIFA"), QString(), false};
        // Only a pointer to a member of this fixture is handed over, so TearDown has to take it
        // back.
        SetUserControl(&controle);
        form = Abrir(kVig2025);
    }

    void TearDown() override
    {
        Registro::TearDown();
        // Cleared before the fixture is destroyed, otherwise the global pointer would refer to a
        // control that no longer exists.
        SetUserControl(nullptr);
    }

    enum TSenha { SemSenha, SenhaOk, SenhaCancelada };

    // Answers the two choosers (the row of that validity id, or Cancel at a 0) and, when both
    // are chosen, the password window that follows (OK, Cancel, or none expected); the ids each
    // chooser offered are kept.
    void Responder(int origem, int destino, TSenha senha = SenhaOk)
    {
        // Emptied on each call, so the list holds only what the next copy offers.
        oferecidas.clear();
        // The answers are nested: each window's handler prepares the next one before pressing its
        // own OK. A 0 cancels that chooser, and nothing further is prepared.
        escolherAoAbrir(origem, nullptr, [=, this](QWidget* primeiro) {
            escolherAoAbrir(destino, primeiro, [senha](QWidget* segundo) {
                // With no password window expected nothing is prepared for one.
                if (senha == SemSenha)
                    return;
                whenModal(
                    [senha](QWidget* w) {
                        auto* s = qobject_cast<TFConfSenhaDlg*>(w);
                        ASSERT_NE(s, nullptr);
                        s->edtSenha->setText(QStringLiteral("Tarifa123"));
                        // The right password is typed even when the window is cancelled, so the
                        // cancellation alone decides the outcome.
                        s->setModalResult(senha == SenhaOk ? mrOk : mrCancel);
                    },
                    segundo);
            });
        });
    }

    void Copiar()
    {
        // The choosers, the question, the password and the progress all run inside this call; it
        // returns when the copy is over or given up.
        form->mniCopiarAdicionalTarifa->trigger();
        Processar();
    }

    TFCadVigenciaTarifa* form = nullptr;
    TKyUserControl controle;
    QStringList oferecidas;

private:
    // The next row-picking window other than Antes: the validity's row chosen (Depois runs
    // before its OK, for the window that follows) or Cancel.
    void escolherAoAbrir(int id, QWidget* antes, std::function<void(QWidget*)> depois)
    {
        whenModal(
            [=, this](QWidget* w) {
                auto* d = qobject_cast<TFMsgDadosDlg*>(w);
                ASSERT_NE(d, nullptr);
                QStringList ids;
                DataSet* ds = d->Grid->dataSet();
                // Reading all the ids leaves the dataset at its end, so Locate below has to place
                // it on the chosen row.
                for (ds->First(); !ds->Eof(); ds->Next())
                    ids << ds->FieldByName("VigenciaTarifa_Id").AsString();
                // One entry per chooser, title and ids together, such as "Vigência de
                // destino:9752".
                oferecidas << d->windowTitle() + QLatin1Char(':') + ids.join(QLatin1Char(','));
                // An id that was not offered is handled like a 0. A wrong id in a test therefore
                // looks like a cancelled chooser, which the recorded list helps to tell apart.
                if (id == 0 || !ds->Locate(QStringLiteral("VigenciaTarifa_Id"), Variant(id))) {
                    d->btnCancelar->click();
                    return;
                }
                depois(d);
                d->btnOk->click();
            },
            antes);
    }
};

TEST_F(CopiaAdicionais, EntreVigenciasDoPoderDuasVezesSemDobrar)
{
    Mensagens m(mrYes);
    const QString antes = Adicionais(kVig2026);
    // Cancel at either chooser, No to the question or a wrong password: nothing.
    Responder(0, 0);
    Copiar();
    Responder(kVig2025, 0);
    Copiar();
    // The source may be any of the three validities. The destination is limited to the same
    // authority and excludes the source: 9753 belongs to the other authority, so only 9752
    // remains.
    EXPECT_EQ(oferecidas, (QStringList{QStringLiteral("Vigência de origem:9751,9752,9753"),
                                       QStringLiteral("Vigência de destino:9752")}));
    Responder(kVig2025, kVig2026, SenhaCancelada);
    Copiar();
    // Answers No to the coming question only; the later copies get the Yes given at the start.
    m.respostas = {mrNo};
    Responder(kVig2025, kVig2026, SemSenha);
    Copiar();
    // Compared with the text read at the start, so none of the four abandoned attempts may have
    // changed the destination.
    EXPECT_EQ(Adicionais(kVig2026), antes);
    ASSERT_FALSE(m.textos.isEmpty());
    EXPECT_EQ(m.textos.last(), QStringLiteral("Deseja copiar todos os adicionais de tarifa de 01/01/2025 para "
                                              "01/01/2026?\r\nEsta operação não poderá ser desfeita automaticamente."));

    Responder(kVig2025, kVig2026);
    Copiar();
    const QString copiados = QStringLiteral("9751/9751/4.5000/10|9751/9752/2.2500/11|9752/9751/4.5000/10");
    EXPECT_EQ(Adicionais(kVig2026), copiados);
    Responder(kVig2025, kVig2026);
    Copiar();
    // The second copy must give the same three rows: the add-ons already there are replaced or
    // left, never doubled.
    EXPECT_EQ(Adicionais(kVig2026), copiados);
    EXPECT_EQ(m.erros, QStringList());
}

TEST_F(CopiaAdicionais, CancelarOProgressoDeixaODestinoComoEstava)
{
    Mensagens m(mrYes);
    // Cancel once the bar has moved, that is once the rows are written.
    QTimer cancelar;
    // An interval of 0 fires on each turn of the event loop, including those the progress window
    // runs during the copy.
    cancelar.setInterval(0);
    QObject::connect(&cancelar, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("KyProgressDlg") && w->isVisible()
                && w->findChild<QProgressBar*>()->value() > 0) {
                // Stopped before the click, because the click brings up a question whose own event
                // loop would fire the timer again.
                cancelar.stop();
                w->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
            }
    });
    cancelar.start();
    Responder(kVig2025, kVig2026);
    Copiar();
    // The timer stops only when the button was found and pressed, so this shows that the copy
    // really was interrupted.
    EXPECT_FALSE(cancelar.isActive());
    EXPECT_TRUE(m.textos.contains(QStringLiteral("Deseja cancelar esta operação?")));
    // The rows were already written when Cancel was pressed, so an empty destination means they
    // were taken back.
    EXPECT_EQ(Adicionais(kVig2026), QString());
    // Cancelling is a normal way out and must not show an error message.
    EXPECT_EQ(m.erros, QStringList());
}

} // namespace vigencias
