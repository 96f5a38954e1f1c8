/*
 * Puts up the dialog that chooses a trip's situation and checks the choice before it may close
 * with OK. The situation list drives the rest: each change of it runs AtualizarControles, which
 * opens the block type or the section only for the situation that uses it. FormCloseQuery then
 * tests the fields, asks for the password on a cancellation and resolves the section code to an
 * id. The two free functions create the dialog, set Viagem_Id before showing it and read its
 * fields after OK; one writes through the registry form, the other fills a record.
 */
#include "uViagemSituacaoDlg.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyControls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBusca.h"
#include "uCadViagem.h"
#include "uConfSenhaDlg.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <QComboBox>

#include <memory>

namespace viagemSituacao {
// These texts both fill the situation list and are compared with its selected text, so the two
// uses cannot drift apart.
const QString SBloqueada = QStringLiteral("Bloqueada");
const QString SCancelada = QStringLiteral("Cancelada");
const QString SConcluida = QStringLiteral("Concluída");
} // namespace viagemSituacao

TFViagemSituacaoDlg::TFViagemSituacaoDlg(QWidget* AOwner) : TFBaseSituacaoDlg(AOwner)
{
    using namespace viagemSituacao;
    setObjectName(QStringLiteral("FViagemSituacaoDlg"));
    setWindowTitle(QStringLiteral("Situação da viagem"));
    resize(420, 360);
    pagMestre->setTitle(QStringLiteral("Situação"));
    pagMestre->setSubtitle(QStringLiteral("Situação do horário."));
    // clang-format off
    MontarSituacao({QStringLiteral("Normal"), SBloqueada, SCancelada, SConcluida}, "edtObs", "Motivo", 100,
        JuntarLinhas({
            LinhasCodigoNome({.Name = "edtSecc_Codigo", .Caption = "Seccionamento", .Width = 6,
                              .StrZero = 4,
                              .Into = &edtSecc_Codigo},
                             "edtSecc_Nome", &edtSecc_Nome),
            {{.Kind = ckComboBox, .Name = "cbxTipo", .Caption = "Tipo de bloqueio", .Width = 20,
              .Items = {"Agência", "Internet", "Ambos"}, .Style = csDropDownList, .Into = &cbxTipo}},
        }));
    // clang-format on
    edtObs = edtNota;
    // With a trip, one of its stops; without one, any section.
    const auto viagem = [this] { return Viagem_Id; };
    // Viagem_Id is still 0 while the constructor runs and is set by the creator afterwards. The
    // lambdas therefore read it at each lookup; choosing between stop and section here once would
    // fix the choice to the any-section case.
    LigarCodigo(
        edtSecc_Codigo, {edtSecc_Nome},
        {.Procurar = [this, stop = procuraCodigo::ParadaViagem(viagem), secao = procuraCodigo::Seccionamento(false)](
                         const Variant& Codigo) { return Viagem_Id != 0 ? stop(Codigo) : secao(Codigo); },
         .Buscar = [this, stop = buscaCodigo::ParadaViagem(viagem),
                    secao = buscaCodigo::Seccionamento(false)] { return Viagem_Id != 0 ? stop() : secao(); }});
    // Both lists need the signal and the filter: the signal refreshes which fields are open, the
    // filter sees the focus leave.
    for (TKyComboBox* c : {cbxSituacao, cbxTipo}) {
        connect(c->ComboBox(), &QComboBox::currentIndexChanged, this, [this] { AtualizarControles(); });
        c->ComboBox()->installEventFilter(this);
    }
    AtualizarControles();
}

bool TFViagemSituacaoDlg::SecaoEditavel() const
{
    return cbxSituacao->Text() == viagemSituacao::SConcluida;
}

void TFViagemSituacaoDlg::AtualizarControles()
{
    const bool secao = SecaoEditavel();
    edtSecc_Codigo->setReadOnly(!secao);
    edtSecc_Codigo->setFocusPolicy(secao ? Qt::StrongFocus : Qt::NoFocus);
    edtSecc_Codigo->setButtonVisible(secao);
    const bool bloqueada = cbxSituacao->Text() == viagemSituacao::SBloqueada;
    // A block type belongs to a blocked trip only, so any other situation clears it and an old
    // choice cannot be handed back. Clearing may re-enter this method through the index signal;
    // the second pass finds -1 already set and changes nothing.
    if (!bloqueada)
        cbxTipo->setItemIndex(-1);
    cbxTipo->setEnabled(bloqueada);
    cbxTipo->ComboBox()->setFocusPolicy(bloqueada ? Qt::StrongFocus : Qt::NoFocus);
}

bool TFViagemSituacaoDlg::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Leaving either list while the section cannot be typed drops what was typed there.
    if (Evento->type() == QEvent::FocusOut && !SecaoEditavel()) {
        edtSecc_Codigo->setText(QString());
        edtSecc_Nome->setText(QString());
    }
    return TFBaseSituacaoDlg::eventFilter(Objeto, Evento);
}

void TFViagemSituacaoDlg::FormShow()
{
    TFBaseSituacaoDlg::FormShow();
    AtualizarControles();
}

void TFViagemSituacaoDlg::FormCloseQuery(bool& CanClose)
{
    using namespace viagemSituacao;
    TFBaseSituacaoDlg::FormCloseQuery(CanClose);
    // Cancelling the dialog, or a refusal by the base class, skips all the checks below.
    if (!CanClose || ModalResult() != mrOk)
        return;
    VerificarSituacao();
    edtObs->Validate();
    const QString situacao = cbxSituacao->Text();
    if (situacao == SBloqueada && cbxTipo->ItemIndex() < 0)
        RaiseControlErrorFmt(cbxTipo, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Tipo de bloqueio")});
    if (situacao == SCancelada) {
        if (!ExecutarConfSenhaDlg(QStringLiteral("Senha requerida para cancelar uma viagem."))) {
            // A refused password keeps the dialog open without an error, and the user may pick
            // another situation.
            CanClose = false;
            return;
        }
        DigitouSenha = true;
    }
    if (situacao != SConcluida) {
        // An earlier OK may have left a section id here, since the dialog can be shown again after
        // a failed write; it must not travel with a situation that has no stop.
        Seccionamento_Id = 0;
        return;
    }
    edtSecc_Codigo->Validate();
    const QString codigo = edtSecc_Codigo->Text().trimmed();
    if (codigo.isEmpty())
        RaiseControlErrorFmt(edtSecc_Codigo, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Seccionamento")});
    // The name is filled by the code lookup, so a code with an empty name was not found among the
    // stops or sections allowed.
    if (edtSecc_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtSecc_Codigo, QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"),
                             {codigo});
    Seccionamento_Id = KyScalar(DM->Connection, QStringLiteral("SELECT Id FROM Seccionamento WHERE Codigo = :Codigo"),
                                {{"Codigo", codigo}})
                           .toInt();
}

bool AdicionarSituacaoViagem(TFCadViagem* Form)
{
    std::unique_ptr<TFViagemSituacaoDlg> dlg(CreateForm<TFViagemSituacaoDlg>());
    dlg->Viagem_Id = Form->ViagemAtual();
    for (;;) {
        if (dlg->ShowModal() != mrOk)
            return false;
        // A failed write is reported and the loop opens the same dialog again; only a successful
        // write or a cancel leaves it.
        try {
            Form->AdicionarSituacao(dlg->cbxSituacao->Text(), dlg->cbxTipo->Text(), dlg->Seccionamento_Id,
                                    dlg->edtObs->Text());
            return true;
        } catch (...) {
            HandleControlException();
        }
    }
}

bool ExecutarViagemSituacao(int Viagem_Id, TViagemSituacao& Situacao)
{
    std::unique_ptr<TFViagemSituacaoDlg> dlg(CreateForm<TFViagemSituacaoDlg>());
    dlg->Viagem_Id = Viagem_Id;
    if (dlg->ShowModal() != mrOk)
        return false;
    // The record is touched only after OK, so a cancelled dialog leaves the caller's values as
    // they were.
    Situacao.Situacao = dlg->cbxSituacao->Text();
    Situacao.TipoBloqueio = dlg->cbxTipo->Text();
    Situacao.Obs = dlg->edtObs->Text();
    Situacao.Seccionamento_Id = dlg->Seccionamento_Id;
    Situacao.DigitouSenha = dlg->DigitouSenha;
    return true;
}
