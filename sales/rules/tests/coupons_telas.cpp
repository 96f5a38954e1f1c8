// The coupon registry, its scope lists, the generator and the query offscreen: the emitters and the
// cap by the user's rights, the save's checks in order, the uses check keeping the stored values,
// the change log, Confirmar with an agency code, cancelling a cancelled coupon, the lists' freeze,
// duplicates and pages by emitter, the generator's cap and checks, and the query's period checks.

#include "KyDBCtrls.h"
#include "KyGridGrupos.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uCicloRegra.h"
#include "uConsCupomDesconto.h"
#include "uGeradorCupomDesconto.h"
#include "uLocalizarHorarioDlg.h"
#include "KywwDBNavigator.h"
#include "uformCancelamentoDlg.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

#include "cupons_apoio.h"

#include <QRegularExpression>

namespace {

using namespace cuponsApoio;

// Adds nothing to the base fixture; the name groups the screen tests. Each test therefore starts
// with the limits 10, 20 and 30 in the parameters, the five emitter rights given and the three
// authority levels taken away, and a test that needs other rights changes them itself before it
// opens a form.
class CuponsTelas : public CuponsTeste {};

// Opens the registry once per set of rights and checks three things they decide: the emitters
// offered, the limit in the label and the value a typed percentage ends up with.
TEST_F(CuponsTelas, EmissoresELimitePorDireitos)
{
    struct Caso {
        const char* nome;
        std::vector<const char*> direitos;
        QString emissores;
        QString rotulo;
        const char* digitado;
        const char* guardado;
    };
    const std::vector<const char*> autoridade = {"actPermitirEmitirLimiteAutorizado",
                                                 "actPermitirEmitirAutorizadoCoordenador",
                                                 "actPermitirEmitirAutorizadoSupervisor"};
    const std::vector<const char*> emissores = {
        "actPermitirEmitirCupomDescontoAgencia", "actPermitirEmitirCupomDescontoInternet",
        "actPermitirEmitirCupomDescontoAplicativo", "actPermitirEmitirCupomDescontoInternetAplicativo",
        "actPermitirEmitirCupomDescontoAgenciaInternetAplicativo"};
    // The highest level held decides the limit: none gives 10, supervisor 20, supervisor with
    // coordinator 30, and the authorised limit 100. A percentage above the limit is lowered to it,
    // 35 becoming 10, 20 or 30 and 150 becoming 100, while 8 under a limit of 10 stays 8.
    const Caso casos[] = {
        {"nenhum direito", {}, QString(), QStringLiteral("Desconto máximo permitido: 10%"), "35", "10"},
        {"só agência",
         {"actPermitirEmitirCupomDescontoAgencia"},
         QStringLiteral("Agência"),
         QStringLiteral("Desconto máximo permitido: 10%"),
         "8",
         "8"},
        {"supervisor",
         {"actPermitirEmitirCupomDescontoInternet", "actPermitirEmitirAutorizadoSupervisor"},
         QStringLiteral("Internet"),
         QStringLiteral("Desconto máximo permitido: 20%"),
         "35",
         "20"},
        {"coordenador",
         {"actPermitirEmitirCupomDescontoAplicativo", "actPermitirEmitirCupomDescontoAgenciaInternetAplicativo",
          "actPermitirEmitirAutorizadoSupervisor", "actPermitirEmitirAutorizadoCoordenador"},
         QStringLiteral("Aplicativo|Ambos"),
         QStringLiteral("Desconto máximo permitido: 30%"),
         "35",
         "30"},
        {"acima do limite",
         {"actPermitirEmitirLimiteAutorizado"},
         QString(),
         QStringLiteral("Desconto máximo permitido: 100%"),
         "150",
         "100"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The rights are taken away before the case's own are given, because the fixture's SetUp
        // gives the emitter rights and the previous case leaves its own behind. Without this the
        // first case would still list emitters.
        for (const std::vector<const char*>* l : {&autoridade, &emissores})
            for (const char* a : *l)
                Direito(a, false);
        for (const char* a : c.direitos)
            Direito(a, true);
        TFormCadCupomDesconto* form = ShowForm<TFormCadCupomDesconto>(nullptr);
        EXPECT_EQ(form->cbxEmissor->Items().join(QLatin1Char('|')), c.emissores);
        EXPECT_EQ(form->lblDescontoMaximo->text(), c.rotulo);
        form->dsMestre->Append();
        // A user who may issue agency coupons starts a new one with that emitter.
        EXPECT_EQ(form->cbxEmissor->Text(), c.emissores == QStringLiteral("Agência") ? c.emissores : QString());
        Field& p = form->dsMestre->FieldByName(QStringLiteral("Percentagem"));
        // The cap works on the typed text, before any save: the value is read back at once and the
        // row is then cancelled, so nothing reaches the table.
        p.setText(QLatin1String(c.digitado));
        EXPECT_EQ(p.AsCurrency().toString(), QLatin1String(c.guardado));
        form->dsMestre->Cancel();
        // The form is released so that the next case opens a new one under its own rights, instead
        // of meeting a list and a label filled for the previous case.
        kyforms::LiberarForms();
    }
}

// Walks a new coupon through the save's refusals one by one, then shows the limit being enforced
// on the save itself, and ends with a coupon that is stored and compared column by column.
TEST_F(CuponsTelas, ChecagensDoCupomEmOrdem)
{
    Direito("actPermitirEmitirLimiteAutorizado", true);
    Cupom({.Emissor = 2, .Cupom = QStringLiteral("JAEXISTE")});
    TFormCadCupomDesconto* form = ShowForm<TFormCadCupomDesconto>(nullptr);
    TKyZDataSet* m = form->dsMestre;
    struct Caso {
        std::vector<std::pair<const char*, const char*>> valores;
        QString erro;
    };
    // The first cases fill in a little more each time, so each gets past the check before it:
    // emitter, percentage, maximum discount, repeated code, periods. The maximum discount is
    // missing in the Internet cases too, yet those go on to later checks, so it is demanded here
    // of the agency coupon. Both period cases end one day before they start and share one message.
    const Caso casos[] = {
        {{{"Emissor", ""}}, SMsgCupomEmissorNaoInformado},
        {{{"Emissor", "Internet"}}, SMsgCupomPercentual},
        {{{"Emissor", "Agência"}, {"Percentagem", "10"}}, SMsgCupomDescontoLimitado},
        {{{"Emissor", "Internet"}, {"Percentagem", "10"}, {"Cupom", "JAEXISTE"}}, SMsgCupomDuplicado},
        {{{"Emissor", "Internet"},
          {"Percentagem", "10"},
          {"Cupom", "NOVO"},
          {"DataVigenciaInicial", "10/05/2030"},
          {"DataVigenciaFinal", "09/05/2030"}},
         QStringLiteral("Período inválido.")},
        {{{"Emissor", "Internet"},
          {"Percentagem", "10"},
          {"Cupom", "NOVO"},
          {"DataViagemInicial", "10/05/2030"},
          {"DataViagemFinal", "09/05/2030"}},
         QStringLiteral("Período inválido.")},
        {{{"Emissor", "Internet"}, {"Percentagem", "10"}, {"Cupom", "NOVO"}, {"HoraVigenciaFinal", ""}},
         QStringLiteral("Valor inválido no campo 'Hora de vigência final'")},
        {{{"Emissor", "Sei lá"}}, QStringLiteral("Valor inválido no campo 'Emissor'")},
    };
    for (const Caso& c : casos) {
        m->Append();
        // Typing and posting are wrapped together because a text may be refused either when it is
        // set or when the row is posted; the case fixes the message, not the moment.
        const auto erro = Erro([&] {
            for (const auto& [campo, texto] : c.valores)
                m->FieldByName(QLatin1String(campo)).setText(QString::fromUtf8(texto));
            m->Post();
        });
        EXPECT_EQ(erro, c.erro) << c.valores.back().first;
        // A refused post leaves the new row open, so it is dropped before the next case appends
        // its own.
        m->Cancel();
    }
    // The limit is checked again on the save, for a value the screen did not cap.
    Direito("actPermitirEmitirLimiteAutorizado", false);
    // The right was just taken away, which brings the limit back to the base 10. The form is
    // opened again to work under that limit.
    kyforms::LiberarForms();
    form = ShowForm<TFormCadCupomDesconto>(nullptr);
    m = form->dsMestre;
    m->Append();
    m->FieldByName(QStringLiteral("Emissor")).setText(QStringLiteral("Internet"));
    m->FieldByName(QStringLiteral("Cupom")).setText(QStringLiteral("NOVO"));
    // ForceValue writes the field without the cap that setText applies. Typed as text, 11 would
    // become 10 and the check on the save would have nothing to refuse.
    m->ForceValue(QStringLiteral("Percentagem"), Variant(Currency(11)));
    // The row stays in insertion after this refusal, and the lines below go on filling in that
    // same row without another Append. The forced 11 is replaced by 5 before the next post.
    EXPECT_EQ(Erro([&] { m->Post(); }), SMsgCupomLimiteExcedido);

    // Both purchase boxes: the first-purchase one wins; a gender makes the coupon automatic; an
    // agency coupon applies a percentage. The creation writes its situation.
    m->FieldByName(QStringLiteral("Emissor")).setText(QStringLiteral("Agência"));
    m->FieldByName(QStringLiteral("Percentagem")).setText(QStringLiteral("5"));
    m->FieldByName(QStringLiteral("DescontoMaximoPermitido")).setText(QStringLiteral("12"));
    m->FieldByName(QStringLiteral("TipoDesconto")).setText(QStringLiteral("Valor"));
    m->FieldByName(QStringLiteral("SomentePrimeiraCompra")).setAsInteger(1);
    m->FieldByName(QStringLiteral("SomenteUnicaCompra")).setAsInteger(1);
    m->FieldByName(QStringLiteral("GeneroCupom")).setText(QStringLiteral("Feminino"));
    m->Post();
    const int id = form->CupomAtual();
    // Read in order: emitter 1 is the agency; discount type 1 although "Valor" was typed; type 2
    // because of the gender; first purchase kept at 1 and single purchase cleared to 0; then the
    // agency and the user who issued it, and not yet confirmed.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', Emissor, TipoDesconto, Tipo, SomentePrimeiraCompra,"
                                   " SomenteUnicaCompra, Seccionamento_Id, Usuario_Id, Confirmado) FROM CupomDesconto"
                                   " WHERE Id = :Id"),
                    {{"Id", id}}),
              QStringLiteral("1|1|2|1|0|9734|9730|0"));
    EXPECT_EQ(SituacoesCupom(id), QStringLiteral("Pendente/Primeiro registro sistema"));
}

// Once a ticket has used the coupon, its percentage and its maximum discount can no longer change,
// while a free field such as the observation still can. The test tries the two locked fields in
// turn and then the free one.
TEST_F(CuponsTelas, UsoGuardaValoresELogDasAlteracoes)
{
    const int c = Cupom({.Percentagem = QStringLiteral("10")});
    Uso(c, Passagem());
    TFormCadCupomDesconto* form = AbrirCupom(c);
    TKyZDataSet* m = form->dsMestre;
    kyforms::Mensagens msgs;
    m->Edit();
    m->FieldByName(QStringLiteral("Observacao")).setText(QStringLiteral("OUTRA"));
    m->FieldByName(QStringLiteral("Percentagem")).setText(QStringLiteral("9"));
    m->FieldByName(QStringLiteral("DescontoMaximoPermitido")).setText(QStringLiteral("3"));
    // The percentage is refused first, with its own message and a silent abort, so the maximum
    // discount changed in the same edit is not reported. The whole edit is dropped: the dataset is
    // back in browse and the observation, which could have been changed alone, keeps its old text.
    EXPECT_EQ(Erro([&] { m->Post(); }), QStringLiteral("(abort)"));
    EXPECT_EQ(msgs.textos, QStringList{SMsgCupomPercentagemUsado}) << "only the percentage's warning";
    EXPECT_EQ(m->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', Percentagem, DescontoMaximoPermitido, Observacao)"
                                   " FROM CupomDesconto WHERE Id = :Id"),
                    {{"Id", c}}),
              QStringLiteral("10.0000|5.0000|ZZ OBS"));
    m->Edit();
    m->FieldByName(QStringLiteral("DescontoMaximoPermitido")).setText(QStringLiteral("3"));
    EXPECT_EQ(Erro([&] { m->Post(); }), QStringLiteral("(abort)"));
    ASSERT_FALSE(msgs.textos.isEmpty());
    EXPECT_EQ(msgs.textos.last(), SMsgCupomDescontoMaximoUsado);
    // Neither refused save may leave a trace in the log. The check has to come before the allowed
    // change below, which writes the first entry.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistema")), 0);

    // A change the uses allow is logged field by field.
    m->Edit();
    m->FieldByName(QStringLiteral("Observacao")).setText(QStringLiteral("OUTRA"));
    m->Post();
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(Operacao, ' / ', Texto) FROM LogSistema")),
        QStringLiteral("Cupom de desconto / Cupom desconto Id: %1 - Alterou o Observação de: ZZ OBS para: OUTRA\r\n")
            .arg(c));
}

// Takes one agency coupon, created without a code, through its whole life: confirmation refused
// twice, confirmed, back to pending, cancelled. The steps build on each other, since the
// situations compared later include the rows written earlier.
TEST_F(CuponsTelas, ConfirmarVoltarPendenteECancelar)
{
    const int c = Cupom({.Emissor = 1, .Cupom = QStringLiteral(""), .QuantidadeMaxima = 0});
    TFormCadCupomDesconto* form = AbrirCupom(c);
    kyforms::Mensagens msgs;
    // A No, then a cancelled password, end silently.
    msgs.respostas = {mrNo};
    // No error at all is expected here, not even the "(abort)" that a refused save gives in other
    // tests: the handler simply returns.
    EXPECT_EQ(Erro([&] { form->mnuConfirmarClick(); }), std::nullopt);
    msgs.respostas = {mrYes};
    ResponderSenha(QString());
    EXPECT_EQ(Erro([&] { form->mnuConfirmarClick(); }), std::nullopt);
    EXPECT_EQ(SituacoesCupom(c), QStringLiteral("Pendente/Primeiro registro sistema"));

    msgs.respostas = {mrYes};
    ResponderSenha(kSenha);
    // Confirms through the wizard's Finish button instead of the menu. The coupon had an empty
    // code, and confirming fills it with six uppercase hexadecimal digits, which the last message
    // then shows to the user.
    form->AssistenteFinishButtonClick();
    const QString codigo = Texto(QStringLiteral("SELECT Cupom FROM CupomDesconto WHERE Id = :C"), {{"C", c}});
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{6}$")).match(codigo).hasMatch());
    ASSERT_FALSE(msgs.textos.isEmpty());
    EXPECT_EQ(msgs.textos.last(), QStringLiteral("Cupom de desconto: ") + codigo);
    EXPECT_EQ(form->edtConfirmado->Field()->DisplayText(), QStringLiteral("Sim"));
    EXPECT_EQ(Erro([&] { form->mnuConfirmarClick(); }), SMsgRegraConfirmada);
    // A confirmed coupon is closed to editing as well as to a second confirmation, and both give
    // the same message. It has to go back to pending first.
    EXPECT_EQ(Erro([&] { form->dsMestre->Edit(); }), SMsgRegraConfirmada);

    msgs.respostas = {mrYes};
    ResponderSenha(kSenha);
    form->mnuVoltarPendenteClick();
    // Going back to pending adds a row and removes none, so the history keeps the confirmation
    // between the two pending entries.
    EXPECT_EQ(SituacoesCupom(c), QStringLiteral("Pendente/Primeiro registro sistema|Confirmado/Confirmou o registro|"
                                                "Pendente/Voltou pendente o registro"));

    // Cancelling through the motive's dialog, with no password; then a second one is refused before
    // the question.
    EXPECT_FALSE(form->pagCancelado->isPageEnabled());
    msgs.respostas = {mrYes};
    QString titulo;
    // The handler has to be set before the click, because the dialog is modal and the click
    // returns only when it is closed. The title is copied out since the dialog is finished with by
    // then.
    whenModal([&titulo](QWidget* w) {
        auto* d = qobject_cast<TformCancelamentoDlg*>(w);
        if (!d) {
            ADD_FAILURE() << "no cancellation dialog";
            return;
        }
        titulo = d->pagMestre->title();
        d->edtObservacao->Editor()->setFocus();
        // The motive is typed in lower case with real key events, and the table below is expected
        // to hold it in upper case.
        QTest::keyClicks(d->edtObservacao->Editor(), QStringLiteral("campanha suspensa"));
        d->Assistente->clickButton(TKyJvWizardButtonKind::Finish);
        Processar();
        // If Finish were refused the dialog would stay open and the modal call would never return,
        // so it is closed here in any case.
        closeIfOpen(*d);
    });
    form->popCancelarcupomClick();
    EXPECT_EQ(titulo, QStringLiteral("Cancelamento de cupom de desconto"));
    EXPECT_EQ(msgs.textos.last(), QStringLiteral("Cupom de desconto cancelado com sucesso!"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('|', CupomDesconto_Id, Usuario_Id, Observacao)"
                                   " FROM CupomDescontoCancelado")),
              QStringLiteral("%1|9730|CAMPANHA SUSPENSA").arg(c));
    EXPECT_TRUE(form->pagCancelado->isPageEnabled());
    // The number of messages is kept so that the second attempt can be shown to end without
    // asking: the error comes and the count stays the same.
    const int perguntas = int(msgs.textos.size());
    EXPECT_EQ(Erro([&] { form->popCancelarcupomClick(); }), SMsgCupomJaCancelado);
    EXPECT_EQ(msgs.textos.size(), perguntas);
}

// Covers the lists of an Internet coupon, first pending and then confirmed, and compares them with
// the pages an agency coupon opens.
TEST_F(CuponsTelas, ListasCongeladasDuplicadasEPaginasPorEmissor)
{
    const int pendente = Cupom({.Emissor = 2});
    TFormCadCupomDesconto* form = AbrirCupom(pendente);
    QStringList habilitadas;
    for (WizardPage* p : form->Assistente->pages())
        if (p->isPageEnabled())
            habilitadas << p->objectName();
    // The names come in the wizard's page order, so moving a page changes this text too. The
    // cancellation page is missing because the coupon has not been cancelled.
    EXPECT_EQ(habilitadas.join(QLatin1Char(',')),
              QStringLiteral("pagMestre,pagCupomDescontoCategoria,pagCupomDescontoLinha,pagCupomDescontoHorario,"
                             "pagCupomDescontoViagem,pagCupomDescontoItinerario,pagCupomDescontoPoltrona,"
                             "pagCupomDescontoAgencia,pagPassagem,pagCupomDescontoSituacao"));
    // The same vehicle type twice in one coupon, the same line twice.
    TKyZDataSet* cat = form->Categoria.DS;
    cat->Open();
    for (int vez = 0; vez < 2; ++vez) {
        cat->Append();
        cat->FieldByName(QStringLiteral("TipoVeiculo_Id")).setText(QStringLiteral("9731"));
        const auto erro = Erro([&] { cat->Post(); });
        // The first pass stores the row and the second, with the same item, is refused. The
        // refused row is still open after the loop, hence the Cancel that follows.
        EXPECT_EQ(erro, vez == 0 ? std::nullopt : std::optional<QString>(QStringLiteral("Registro duplicado.")));
    }
    cat->Cancel();
    TKyZDataSet* lin = form->Linha.DS;
    lin->Open();
    for (int vez = 0; vez < 2; ++vez) {
        lin->Append();
        lin->FieldByName(QStringLiteral("Linha_Codigo")).setText(QStringLiteral("9731"));
        const auto erro = Erro([&] { lin->Post(); });
        EXPECT_EQ(erro, vez == 0 ? std::nullopt : std::optional<QString>(QStringLiteral("Registro duplicado.")));
    }
    lin->Cancel();
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(TipoVeiculo_Id) FROM CupomDescontoCategoria UNION ALL"
                                   " SELECT CONCAT(Linha_Id) FROM CupomDescontoLinha")),
              QStringLiteral("9731|9731"));
    // A schedule typed by its line, time and direction.
    TKyZDataSet* hor = form->Horario.DS;
    hor->Open();
    hor->Append();
    hor->FieldByName(QStringLiteral("Linha_Codigo")).setText(QStringLiteral("9731"));
    hor->FieldByName(QStringLiteral("Horario_HoraSaida")).setText(QStringLiteral("08:00"));
    hor->FieldByName(QStringLiteral("Horario_Sentido")).setText(QStringLiteral("Ida"));
    // The schedule is found as soon as line, time and direction are all typed, before the post.
    EXPECT_EQ(hor->FieldByName(QStringLiteral("Horario_Id")).AsInteger(), kHorario);
    hor->Post();

    // A confirmed coupon's lists are frozen, read from the database.
    Exec(QStringLiteral("UPDATE CupomDesconto SET Confirmado = 1 WHERE Id = :C"), {{"C", pendente}});
    for (TFormCadCupomDesconto::TLista* l : {&form->Categoria, &form->Agencia, &form->Poltrona}) {
        l->DS->Open();
        EXPECT_EQ(Erro([&] { l->DS->Append(); }), SMsgRegraConfirmada);
    }
    kyforms::LiberarForms();

    // An agency coupon offers its agencies, not the six other lists.
    form = AbrirCupom(Cupom({.Emissor = 1, .Cupom = QStringLiteral("")}));
    for (TFormCadCupomDesconto::TLista* l :
         {&form->Categoria, &form->Linha, &form->Horario, &form->Viagem, &form->Itinerario, &form->Poltrona})
        EXPECT_FALSE(l->Pagina->isPageEnabled()) << l->Pagina->objectName().toStdString();
    EXPECT_TRUE(form->Agencia.Pagina->isPageEnabled());
    // The tab is named by its position, so a tab inserted before it in tabOpcoes would make this
    // line check another one.
    EXPECT_FALSE(form->tabOpcoes->isTabVisible(2));
    EXPECT_TRUE(form->chkDescontoTotal->isEnabled());
}

TEST_F(CuponsTelas, PassagensDoCupomNaPagina)
{
    const int c = Cupom();
    TFormCadCupomDesconto* form = AbrirCupom(c);
    WizardPage* pagina = form->pagPassagem;
    // The page is enabled even for a coupon nobody has used; the refusal comes on entering it. The
    // same call after a use is recorded reads the tickets again and succeeds.
    EXPECT_EQ(Erro([&] { form->AssistenteActivePageChanging(pagina); }), SMsgNenhumRegistroDisponivel);
    Uso(c, Passagem());
    form->AssistenteActivePageChanging(pagina);
    EXPECT_EQ(form->cdsPassagem->RecordCount(), 1);
    // The total adds up the ticket's parts: fare 100, insurance 2, toll 3, ferry 0 and boarding
    // fee 5 make 110.
    EXPECT_EQ(form->cdsPassagem->FieldByName(QStringLiteral("TotalPago")).AsCurrency(), Currency(110));
}

// Follows the generator from its limit to three batches: one without e-mail, one with a recipient
// that is refused and one that is queued.
TEST_F(CuponsTelas, GeradorLimitaEChecaValores)
{
    Direito("actPermitirEmitirAutorizadoSupervisor", true);
    // The generator has no coordinator level.
    Direito("actPermitirEmitirAutorizadoCoordenador", true);
    std::unique_ptr<TFormGeradorCupomDesconto> g(CreateForm<TFormGeradorCupomDesconto>(nullptr));
    g->show();
    g->FormShow();
    EXPECT_EQ(g->lbDesconto->text(), QStringLiteral("Desconto máximo permitido: 20%"));
    EXPECT_EQ(g->edtDataExpiracao->AsDate(), TDateTime::today().addDays(30));
    g->edtPercentual->setText(QStringLiteral("40"));
    // Setting the text does not cap the value by itself; the validation does, bringing 40 down to
    // the supervisor's 20. The 20 is what the coupons below are stored with.
    g->edtPercentualValidate();
    EXPECT_EQ(g->edtPercentual->AsCurrency(), Currency(20));
    // The percentage is already valid, so what stops the generation is the maximum discount still
    // being empty. It is filled with 15 just below and the next attempt goes through.
    EXPECT_EQ(Erro([&] { g->AssistenteFinishButtonClick(); }), SMsgCupomGeradorDescontoLimitado);
    EXPECT_EQ(g->ModalResult(), mrNone) << "the dialog stays open";

    // Three coupons after the question and the password, listed; no e-mail.
    g->edtDescontoLimitado->setText(QStringLiteral("15"));
    g->edtQuantidade->setText(QStringLiteral("3"));
    g->cbxEmissor->setItemIndex(1);
    kyforms::Mensagens msgs;
    // The answers are used in order: yes to generating, no to sending the e-mail.
    msgs.respostas = {mrYes, mrNo};
    ResponderSenha(kSenha);
    whenModal([](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    });
    EXPECT_TRUE(g->AssistenteFinishButtonClick());
    EXPECT_EQ(g->Codigos.size(), 3);
    // The generated coupons are stored already confirmed, and the codes kept by the form follow
    // the order of their ids.
    EXPECT_EQ(Lista(QStringLiteral("SELECT Cupom FROM CupomDesconto WHERE Emissor = 2 AND Percentagem = 20"
                                   " AND Confirmado = 1 ORDER BY Id")),
              g->Codigos.join(QLatin1Char('|')));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM EnviarEmail")), 0);

    // With the e-mail: a recipient of two addresses is refused with nothing queued, one address is
    // queued with the batch's codes.
    g->edtQuantidade->setText(QStringLiteral("1"));
    const auto gerarComEmail = [&](const QString& destinatario) {
        msgs.respostas = {mrYes, mrYes};
        ResponderSenha(kSenha);
        // Two dialogs open in turn, so two handlers are set in the same order: the first closes
        // the list of codes, the second types the recipient and presses OK. Swapped, the recipient
        // would be sought in the wrong dialog.
        whenModal([](QWidget* w) {
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        });
        whenModal([destinatario](QWidget* w) {
            w->findChild<TKyEdit*>()->setText(destinatario);
            w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            Processar();
        });
        return Erro([&] { g->AssistenteFinishButtonClick(); });
    };
    EXPECT_TRUE(gerarComEmail(QStringLiteral("a@operador.com.br; b@operador.com.br")).has_value());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM EnviarEmail")), 0);
    EXPECT_EQ(gerarComEmail(QStringLiteral("gerente@operador.com.br")), std::nullopt);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', Remetente, Destinatario, Assunto,"
                                   " Mensagem LIKE CONCAT('%CUPOM: ', :C, '\r\n')) FROM EnviarEmail"),
                    {{"C", g->Codigos.value(0)}}),
              QStringLiteral("sac@operador.com.br|gerente@operador.com.br|Gerador de cupom Tramela|1"));
}

TEST_F(CuponsTelas, ConsultaChecaPeriodos)
{
    TFConsCupomDesconto* form = ShowForm<TFConsCupomDesconto>(nullptr);
    EXPECT_EQ(form->Assistente->button(TKyJvWizardButtonKind::Back)->text(), QStringLiteral("Informações"));
    form->edtDataEmissao_Inicial->setDate(TDateTime::fromDate(2030, 2, 10));
    EXPECT_EQ(Erro([&] { form->Consultar(); }), QStringLiteral("Período inválido para a data de emissão."));
    // The same day at both ends is a valid period: the next refusal is about the use dates, so the
    // issue dates have passed. Before this, a start without an end was refused.
    form->edtDataEmissao_Final->setDate(TDateTime::fromDate(2030, 2, 10));
    form->edtDataUtilizacao_inicial->setDate(TDateTime::fromDate(2030, 2, 12));
    form->edtDataUtilizacao_final->setDate(TDateTime::fromDate(2030, 2, 11));
    EXPECT_EQ(Erro([&] { form->Consultar(); }), QStringLiteral("Período inválido para a data de Utilização."));
    form->edtDataUtilizacao_final->setDate(TDateTime::fromDate(2030, 2, 28));
    const int c = Cupom({.Confirmado = 1});
    // The coupon is registered on 10/02 at 09:00 and used on 15/02, inside both periods. The issue
    // period ends on that same 10/02, so its last day counts beyond midnight. The 4 is the
    // discount that the total below shows.
    Uso(c, Passagem(), "4");
    form->Consultar();
    EXPECT_EQ(form->edtQuantidade->Text(), QStringLiteral("1"));
    EXPECT_EQ(form->edtTotalPago->Text(), QStringLiteral("110,00"));
    EXPECT_EQ(form->edtTotalDesconto->Text(), QStringLiteral("4,00"));

    // Grouped by a column, each group row counts its coupons and sums what they took.
    form->Grupos->AgruparPor(QStringLiteral("Cupom"));
    QTreeWidget* arvore = form->Grupos->Arvore();
    // Stops the test here if there is no group, because the item read next would be a null
    // pointer.
    ASSERT_EQ(arvore->topLevelItemCount(), 1);
    const QTreeWidgetItem* grupo = arvore->topLevelItem(0);
    EXPECT_TRUE(grupo->text(0).endsWith(QStringLiteral(" Quantidade 1 "))) << grupo->text(0).toStdString();
    QStringList somas;
    // Column 0 holds the group's caption, so the sums are looked for from column 1. Empty cells
    // are skipped, which makes the comparison also prove that no other column carries a sum.
    for (int i = 1; i < arvore->columnCount(); ++i) {
        if (!grupo->text(i).isEmpty())
            somas << grupo->text(i);
    }
    EXPECT_EQ(somas,
              (QStringList{QStringLiteral(" Total pago R$ 110,00 "), QStringLiteral(" Total desconto R$ 4,00 ")}));
}

// "Novo" of the coupon's schedules gives only the locator's row, left unsaved, and no row when the
// locator is cancelled; a row that names no schedule is stored and stays in the list.
TEST_F(CuponsTelas, NovoHorarioSoPeloLocalizadorEHorarioEmAberto)
{
    TFormCadCupomDesconto* form = AbrirCupom(Cupom({.Emissor = 2}));
    form->Assistente->setActivePage(form->Horario.Pagina);
    TKyZDataSet* hor = form->Horario.DS;
    const auto localizar = [](bool escolher) {
        whenModal([escolher](QWidget* w) {
            auto* d = qobject_cast<TFLocalizarHorarioDlg*>(w);
            ASSERT_NE(d, nullptr);
            if (escolher) {
                d->edtLinha_Codigo->setText(QStringLiteral("09731"));
                d->btnLocalizarClick();
            }
            d->setModalResult(escolher ? mrOk : mrCancel);
            Processar();
            closeIfOpen(*d);
        });
    };
    // The silent abort that stops the navigator's own insert, as the application's handler takes it.
    const auto novo = [form] {
        // The abort alone is swallowed; another exception still gets out and fails the test.
        try {
            form->Horario.Navegador->Button(nbsInsert)->Click();
        } catch (const EAbort&) {
        }
    };
    localizar(false);
    novo();
    EXPECT_EQ(hor->State(), TDataSetState::dsBrowse);
    localizar(true);
    novo();
    EXPECT_EQ(hor->State(), TDataSetState::dsInsert);
    EXPECT_EQ(hor->FieldByName(QStringLiteral("Horario_Id")).AsInteger(), kHorario);
    // The chosen schedule is in the row but not yet in the table; the Post below stores it. The
    // discount rule's registry differs here, as its own button saves the choice and starts another
    // row.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CupomDescontoHorario")), 0);
    hor->Post();

    hor->Append();
    hor->FieldByName(QStringLiteral("Linha_Codigo")).setText(QStringLiteral("9731"));
    hor->FieldByName(QStringLiteral("Horario_HoraSaida")).setText(QStringLiteral("23:59"));
    hor->FieldByName(QStringLiteral("Horario_Sentido")).setText(QStringLiteral("Ida"));
    // No schedule leaves at 23:59, so the three columns find none and the id stays null. A
    // discount rule refuses such a row on save, whereas a coupon accepts it.
    EXPECT_TRUE(hor->FieldByName(QStringLiteral("Horario_Id")).IsNull());
    hor->Post();
    // Closing and opening reads the list from the database again, so the count of 2 shows that the
    // row without a schedule was stored and that the list's query does not leave it out.
    hor->Close();
    hor->Open();
    EXPECT_EQ(hor->RecordCount(), 2);
}

} // namespace
