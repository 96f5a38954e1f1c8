/*
 * Keeps one young-person record in the cdsPessoa buffer, from the typed CPF to the saved rows. The
 * CPF handler starts an entry and CarregarPessoa copies in what is stored for that person. The
 * issue date then drives the expiry, and the expiry drives the situation shown. FCarregando breaks
 * that chain during a load, so that a stored expiry survives. Finishing runs ValidarDados, which
 * ends in Gravar; a refusal leaves by exception with the buffer intact for correction.
 */
#include "uPessoaJovemDlg.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "KywwDBDateTimePicker.h"
#include "uEvento.h"
#include "uFrameEndereco.h"
#include "uMsgDadosDlg.h"
#include "uParametro.h"

#include <QScopedValueRollback>

#include <memory>

TFPessoaJovemDlg::TFPessoaJovemDlg(QWidget* AOwner) : TFPessoaRapidaDlg(AOwner)
{
    setObjectName(QStringLiteral("FPessoaJovemDlg"));
    setWindowTitle(QStringLiteral("Cadastro de identidade jovem"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Cadastro de identidade jovem",
        .Subtitle = "Informe os dados e clique em Ok para confirmar.", .Source = dtsPessoa,
        .Rows = LinhasPessoa("CPF", "RG", "Data de nascimento", {
            {.Kind = ckGroup, .Name = "grpNIS", .Caption = "  NIS (Número de identificação social)  ", .Rows = {
                {.Kind = ckEdit, .Name = "edtNISNumero", .Field = "NISNumero", .Caption = "NIS Número", .Width = 18,
                 .Into = &edtNISNumero},
                {.Kind = ckDatePicker, .Name = "dtpDataEmissao", .Field = "DataEmissao", .Caption = "Data de emissão",
                 .Width = 11, .Beside = true, .Into = &dtpDataEmissao},
                {.Kind = ckEdit, .Name = "edtDataVencto", .Field = "DataVencto", .Caption = "Data de vencimento",
                 .Width = 11, .Beside = true, .ReadOnly = true, .TabStop = false},
                {.Kind = ckEdit, .Name = "edtSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 9,
                 .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtSituacao},
            }},
            GrupoEndereco(),
        })});
    // clang-format on
    ColocarQuadroEndereco();
    Assistente->onFinishButtonClick = [this] { AssistenteFinishButtonClick(); };
}

// The three fields listed are those this dialog adds to the inherited ones. They must be defined
// before Open, and LigarCampos looks two of them up by name.
void TFPessoaJovemDlg::Preparar()
{
    TFPessoaRapidaDlg::Preparar();
    CriarBuffer({{"NISNumero", ftString, 20}, {"DataEmissao", ftDate}, {"DataVencto", ftDate}});
    cdsPessoa->Open();
}

void TFPessoaJovemDlg::LigarCampos()
{
    TFPessoaRapidaDlg::LigarCampos();
    TEvento& evento = GetEvento();
    cdsPessoa->FieldByName(QStringLiteral("CPF_CNPJ")).OnSetText = [this](Field& f, const QString& t) {
        CPF_CNPJSetText(f, t);
    };
    // OnSetText sees text typed in the box, while OnChange also sees a date set by the picker or
    // by code. The expiry is therefore computed in OnChange and not in DataEmissaoSetText.
    Field& emissao = cdsPessoa->FieldByName(QStringLiteral("DataEmissao"));
    emissao.OnSetText = [this](Field& f, const QString& t) { DataEmissaoSetText(f, t); };
    emissao.OnGetText = std::bind_front(&TEvento::DataGetText, &evento);
    // A date picked rather than typed computes the expiry too.
    emissao.OnChange = [this](Field& f) {
        if (FCarregando)
            return;
        // Without an issue date there is nothing to count from, so the old expiry and situation
        // must not stay on screen.
        if (f.IsNull()) {
            cdsPessoa->ForceValue(QStringLiteral("DataVencto"), Variant::null());
            cdsPessoa->ForceValue(QStringLiteral("Situacao"), Variant::null());
            return;
        }
        // The term comes from a parameter, counted in days and not in calendar months: with
        // ValidadeJovemEmDias at 365, an issue date of 01/03/2024 gives 01/03/2025. The situation
        // is worked out afterwards because AplicarVencimento reads the new DataVencto from the
        // buffer.
        cdsPessoa->ForceValue(QStringLiteral("DataVencto"),
                              f.AsDateTime().addDays(GetParametro().AsInteger(QStringLiteral("ValidadeJovemEmDias"))));
        AplicarVencimento();
    };
    Field& vencto = cdsPessoa->FieldByName(QStringLiteral("DataVencto"));
    // The expiry is derived, never typed; the code here and in CarregarPessoa writes it through
    // ForceValue.
    vencto.setReadOnly(true);
    vencto.OnGetText = std::bind_front(&TEvento::DataGetText, &evento);
}

// Passes yesterday as the reference date. With an expiry of 10/05 and a server date of 10/05 the
// reference is 09/05, so the expiry still lies ahead; on 11/05 the two are equal.
void TFPessoaJovemDlg::AplicarVencimento()
{
    // Still "Ativo" on the expiry day itself, measured against the server's date.
    const TDateTime hoje = KyScalar(DM->Connection, QStringLiteral("SELECT CURDATE()")).toDateTime();
    MostrarSituacao(Valor("DataVencto"), hoje.addDays(-1));
}

// Blank text clears the field instead of going to the shared date parser. A null issue date is the
// case the first branch of OnChange handles.
void TFPessoaJovemDlg::DataEmissaoSetText(Field& Sender, const QString& Text)
{
    if (Text.trimmed().isEmpty()) {
        Sender.Clear();
        return;
    }
    GetEvento().DataSetText(Sender, Text);
}

// Adds the NIS box to what the shared TravarPessoa locks. The issue date is not passed, because a
// renewal consists of typing a new one.
void TFPessoaJovemDlg::TravarDadosPessoais(bool Travar)
{
    TravarPessoa(Travar, edtNISNumero);
}

void TFPessoaJovemDlg::CPF_CNPJSetText(Field& Sender, const QString& Text)
{
    // Every CPF typed starts a new entry.
    DefinirCPFBeneficio(Sender, Text, edtNISNumero, [this](const QString& Documento) { CarregarPessoa(Documento); });
}

// Fills the buffer from the stored person, home address included. When the query finds nobody it
// returns at once, leaving the entry to be typed as a new person.
void TFPessoaJovemDlg::CarregarPessoa(const QString& Documento)
{
    auto q = CarregarPessoaRapida(DM->Connection, Documento, QStringLiteral("Residencial"), TBeneficioCarregado::Jovem);
    if (q->IsEmpty())
        return;
    const auto coluna = [&q](const char* nome) { return q->FieldByName(QLatin1String(nome)).Value(); };
    const int pessoa = q->FieldByName(QStringLiteral("Id")).AsInteger();
    // The personal data is about to be shown, so the viewing is logged against the person first.
    DM->LogSistemaLGPD(pessoa, QStringLiteral("Tramela ZoriDiruvi"), QStringLiteral("LGPD - Visualizou o cadastro"),
                       QString::number(pessoa));
    cdsPessoa->ForceValue(QStringLiteral("Id"), pessoa);
    for (const char* c : {"Nome", "Sexo", "NISNumero", "DataVencto"})
        cdsPessoa->ForceValue(QLatin1String(c), coluna(c));
    cdsPessoa->ForceValue(QStringLiteral("Telefone"), coluna("Telefone1"));
    cdsPessoa->ForceValue(QStringLiteral("RG_IE"), coluna("RG"));
    cdsPessoa->FieldByName(QStringLiteral("DataNascimento")).setValue(coluna("DataNascimento"));
    {
        // The stored expiry stays as it was until a new issue date is typed.
        const QScopedValueRollback carregando(FCarregando, true);
        // Setting the issue date fires OnChange, which would recompute the expiry with today's
        // parameter. A record issued 01/01/2024 with a stored expiry of 30/06/2024 would turn into
        // 31/12/2024 under a 365-day term. The rollback object restores the flag at the end of the
        // block, even when setValue throws.
        cdsPessoa->FieldByName(QStringLiteral("DataEmissao")).setValue(coluna("DataEmissao"));
    }
    // The guarded OnChange returned before reaching this call, so the situation has to be worked
    // out here from the stored expiry.
    AplicarVencimento();
    CopiarEndereco(*q);
    // A stored NIS number marks an existing young-person record: the personal data is locked and
    // the cursor goes to the issue date, the value a renewal changes. Without one the person
    // exists but the boxes stay open.
    if (!Vazio("NISNumero")) {
        TravarDadosPessoais(true);
        dtpDataEmissao->setFocus();
    }
}

// Checks run in order and the first failure ends them. Nothing here returns early, so each refusal
// has to leave by exception to keep Gravar from running.
void TFPessoaJovemDlg::ValidarDados()
{
    const auto exigir = [this](const char* campo, QWidget* controle, const char* rotulo) {
        if (Vazio(campo))
            RecusarEmBranco(controle, QString::fromUtf8(rotulo));
    };
    exigir("CPF_CNPJ", edtCPF_CNPJ, "CPF");
    cdsPessoa->ForceValue(QStringLiteral("Tipo"), QStringLiteral("Fisica"));
    exigir("Nome", edtNome, "Nome");
    // The verified name replaces the typed one in the buffer. A failure is raised again tied to
    // the name box, so the message points at the control to correct.
    try {
        cdsPessoa->ForceValue(
            QStringLiteral("Nome"),
            NomePessoaVerificado(Valor("Nome").toString(), QStringLiteral("Nome"), QStringLiteral("NomeJovem")));
    } catch (const Exception& e) {
        RaiseControlError(edtNome, e.message());
    }
    exigir("RG_IE", edtRG_IE, "RG");
    exigir("Sexo", cbxSexo, "Sexo");
    exigir("DataNascimento", dtpDataNascimento, "Data de nascimento");
    // Both limits are inclusive: with parameters 15 and 29, ages 15 and 29 pass while 14 and 30
    // are refused.
    const int idade = Valor("Idade").toInt();
    const int minima = GetParametro().AsInteger(QStringLiteral("IdadeJovemMin"));
    const int maxima = GetParametro().AsInteger(QStringLiteral("IdadeJovemMax"));
    QWidget* nascimento = dtpDataNascimento;
    if (idade < minima)
        RaiseControlErrorFmt(nascimento, QStringLiteral("A idade minima para se cadastrar um jovem é de %s anos"),
                             {QString::number(minima)});
    if (idade > maxima)
        RaiseControlErrorFmt(nascimento, QStringLiteral("A idade máxima para se cadastrar um jovem é de %s anos"),
                             {QString::number(maxima)});
    exigir("Telefone", edtTelefone, "Telefone");
    exigir("NISNumero", edtNISNumero, "NIS Número");
    exigir("DataEmissao", dtpDataEmissao, "Data de emissão");
    Gravar();
}

// PessoaDoBuffer collects the part common to the quick registrations, under the situation "Jovem";
// the NIS number and both dates travel in the Jovem member.
void TFPessoaJovemDlg::Gravar()
{
    TPessoaRapida p = PessoaDoBuffer(QStringLiteral("Jovem"));
    p.Jovem = TJovemRapido{
        .NISNumero = Valor("NISNumero"), .DataEmissao = Valor("DataEmissao"), .DataVencto = Valor("DataVencto")};
    GravarPessoa(p);
}

// A modeless dialog stays open for the next person, so its buffer is emptied and the locks a
// renewal may have set are lifted. A modal one keeps its data. An exception from ValidarDados
// skips the cleaning, so nothing typed is lost.
void TFPessoaJovemDlg::AssistenteFinishButtonClick()
{
    ValidarDados();
    if (!IsShowingModal()) {
        LimparBuffer();
        TravarDadosPessoais(false);
    }
}

void TFPessoaJovemDlg::mniConsultarHistoricoClick()
{
    ConsultarHistoricoBeneficio("PessoaJovem");
}

bool ExecutarPessoaJovemDlg()
{
    std::unique_ptr<TFPessoaJovemDlg> dlg(CreateForm<TFPessoaJovemDlg>(nullptr));
    return dlg->ShowModal() == mrOk;
}

TFPessoaJovemDlg* ExibirPessoaJovemDlg()
{
    return ShowForm<TFPessoaJovemDlg>(nullptr);
}
