/*
 * Registers a student's identity card together with the person's own data, all held in the
 * cdsPessoa buffer until the finish button is used. Typing a CPF loads the person, and typing or
 * picking an issue date derives the expiry and the shown situation. Finishing validates the buffer
 * first and then saves it. FCarregando is the state shared between loading and the issue date's
 * change handler: while it is set, the stored expiry is not recalculated.
 */
#include "uPessoaEstudanteDlg.h"

#include "DataModule.h"
#include "Estudante.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "KywwDBDateTimePicker.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uFrameEndereco.h"
#include "uMsgDadosDlg.h"

#include <QScopedValueRollback>

#include <memory>

TFPessoaEstudanteDlg::TFPessoaEstudanteDlg(QWidget* AOwner) : TFPessoaRapidaDlg(AOwner)
{
    setObjectName(QStringLiteral("FPessoaEstudanteDlg"));
    setWindowTitle(QStringLiteral("Cadastro de identidade estudantil"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Cadastro de identidade estudantil",
        .Subtitle = "Informe os dados e clique em Ok para confirmar.", .Source = dtsPessoa,
        .Rows = LinhasPessoa("CPF", "RG", "Data de nascimento", {
            {.Kind = ckGroup, .Name = "grpCIE", .Caption = "  CIE (Carteira de identidade estudantil)  ", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtEntidade_Id", .Field = "EntidadeEstudantil_Id", .Caption = "Entidade",
                 .Width = 8, .OnButtonClick = [this](QObject*) { edtEntidade_IdButtonClick(); },
                 .Into = &edtEntidade_Id},
                {.Kind = ckEdit, .Name = "edtEntidadeEstudantil_Nome", .Field = "EntidadeEstudantil_Nome",
                 .Caption = "Nome da entidade", .Beside = true, .ReadOnly = true, .TabStop = false,
                 .Into = &edtEntidadeEstudantil_Nome},
                {.Kind = ckEdit, .Name = "edtCIENumero", .Field = "CIENumero", .Caption = "CIE Número", .Width = 18,
                 .Into = &edtCIENumero},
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

void TFPessoaEstudanteDlg::Preparar()
{
    TFPessoaRapidaDlg::Preparar();
    // Adds the card's columns to those of the base person. They must exist before the buffer is
    // opened, as the handlers find them by name.
    CriarBuffer({{"EntidadeEstudantil_Id", ftInteger},
                 {"EntidadeEstudantil_Nome", ftString, 70},
                 {"CIENumero", ftString, 20},
                 {"DataEmissao", ftDate},
                 {"DataVencto", ftDate}});
    cdsPessoa->Open();
}

void TFPessoaEstudanteDlg::LigarCampos()
{
    TFPessoaRapidaDlg::LigarCampos();
    TEvento& evento = GetEvento();
    cdsPessoa->FieldByName(QStringLiteral("CPF_CNPJ")).OnSetText = [this](Field& f, const QString& t) {
        CPF_CNPJSetText(f, t);
    };
    cdsPessoa->FieldByName(QStringLiteral("EntidadeEstudantil_Id")).OnSetText = [this](Field& f, const QString& t) {
        EntidadeEstudantil_IdSetText(f, t);
    };
    // Read-only for typing, since the name follows from the entity's code; the code in this form
    // writes it with ForceValue.
    cdsPessoa->FieldByName(QStringLiteral("EntidadeEstudantil_Nome")).setReadOnly(true);
    Field& emissao = cdsPessoa->FieldByName(QStringLiteral("DataEmissao"));
    emissao.OnSetText = [this](Field& f, const QString& t) { DataEmissaoSetText(f, t); };
    emissao.OnGetText = std::bind_front(&TEvento::DataGetText, &evento);
    // A date picked rather than typed moves the expiry too; a loaded one keeps the stored expiry.
    emissao.OnChange = [this](Field& f) {
        // Without this test, loading a person would replace the stored expiry with the calculated
        // one.
        if (!FCarregando)
            AplicarEmissao(f);
    };
    Field& vencto = cdsPessoa->FieldByName(QStringLiteral("DataVencto"));
    vencto.setReadOnly(true);
    vencto.OnGetText = std::bind_front(&TEvento::DataGetText, &evento);
}

void TFPessoaEstudanteDlg::AplicarEmissao(const Field& Emissao)
{
    // Without an issue date there is nothing to derive from, so expiry and situation are emptied
    // together and no old value stays on screen.
    if (Emissao.IsNull()) {
        cdsPessoa->ForceValue(QStringLiteral("DataVencto"), Variant::null());
        cdsPessoa->ForceValue(QStringLiteral("Situacao"), Variant::null());
        return;
    }
    // An issue date of 15/08/2024 puts 31/03/2025 here. The situation is worked out afterwards
    // because AplicarVencimento reads DataVencto back from the buffer.
    cdsPessoa->ForceValue(QStringLiteral("DataVencto"),
                          TDateTime::fromQDate(VencimentoCIE(Emissao.AsDateTime().toQDate())));
    AplicarVencimento();
}

void TFPessoaEstudanteDlg::AplicarVencimento()
{
    // Still "Ativo" on the expiry day itself, measured against the server's date.
    const TDateTime hoje = KyScalar(DM->Connection, QStringLiteral("SELECT CURDATE()")).toDateTime();
    // Yesterday is passed as the reference: on 31/03/2025 it is 30/03/2025, and a card expiring on
    // the 31st is still later than that.
    MostrarSituacao(Valor("DataVencto"), hoje.addDays(-1));
}

void TFPessoaEstudanteDlg::DataEmissaoSetText(Field& Sender, const QString& Text)
{
    // A blank text empties the date instead of being handed to the date parser.
    if (Text.trimmed().isEmpty()) {
        Sender.Clear();
        return;
    }
    GetEvento().DataSetText(Sender, Text);
}

void TFPessoaEstudanteDlg::EntidadeEstudantil_IdSetText(Field& Sender, const QString& Text)
{
    if (Text.trimmed().isEmpty()) {
        Sender.Clear();
        cdsPessoa->ForceValue(QStringLiteral("EntidadeEstudantil_Nome"), Variant::null());
        return;
    }
    // The entity is read before either field is touched, so an unknown code raises an error and
    // leaves the previous code and name as a matching pair.
    const TEntidadeEstudantilLida e = LerEntidadeEstudantil(DM->Connection, StrToInt(Text.trimmed()));
    Sender.setValue(e.Id);
    cdsPessoa->ForceValue(QStringLiteral("EntidadeEstudantil_Nome"), e.Descricao());
}

void TFPessoaEstudanteDlg::edtEntidade_IdButtonClick()
{
    TEntidadeEstudantil dados;
    // Leaving the search without a choice changes nothing in the buffer.
    if (!GetBusca().EntidadeEstudantil(dados))
        return;
    if (!cdsPessoa->IsEditing())
        cdsPessoa->Edit();
    // The chosen entity is set by value and not as typed text, so the search result supplies the
    // name and no second read of the table is made here.
    cdsPessoa->FieldByName(QStringLiteral("EntidadeEstudantil_Id")).setValue(dados.Id);
    cdsPessoa->ForceValue(
        QStringLiteral("EntidadeEstudantil_Nome"),
        TEntidadeEstudantilLida{.Id = dados.Id, .Nome = dados.Nome, .NomeUsual = dados.NomeUsual}.Descricao());
}

void TFPessoaEstudanteDlg::TravarDadosPessoais(bool Travar)
{
    TravarPessoa(Travar, edtCIENumero);
}

// The loading is passed as a callback, so DefinirCPFBeneficio decides when CarregarPessoa runs and
// with which document text.
void TFPessoaEstudanteDlg::CPF_CNPJSetText(Field& Sender, const QString& Text)
{
    // Every CPF typed starts a new entry.
    DefinirCPFBeneficio(Sender, Text, edtCIENumero, [this](const QString& Documento) { CarregarPessoa(Documento); });
}

void TFPessoaEstudanteDlg::CarregarPessoa(const QString& Documento)
{
    auto q =
        CarregarPessoaRapida(DM->Connection, Documento, QStringLiteral("Residencial"), TBeneficioCarregado::Estudante);
    // An unknown document is no error: the buffer is left as it is and the user goes on to enter a
    // new person.
    if (q->IsEmpty())
        return;
    const auto coluna = [&q](const char* nome) { return q->FieldByName(QLatin1String(nome)).Value(); };
    const int pessoa = q->FieldByName(QStringLiteral("Id")).AsInteger();
    // The viewing of personal data is logged once a person is found and before the data reaches
    // the screen.
    DM->LogSistemaLGPD(pessoa, QStringLiteral("Tramela ZoriDiruvi"), QStringLiteral("LGPD - Visualizou o cadastro"),
                       QString::number(pessoa));
    cdsPessoa->ForceValue(QStringLiteral("Id"), pessoa);
    for (const char* c : {"Nome", "Sexo", "EntidadeEstudantil_Id", "CIENumero", "DataVencto"})
        cdsPessoa->ForceValue(QLatin1String(c), coluna(c));
    // Without an entity the description would come out as bare brackets, so the name is left
    // alone.
    if (!coluna("EntidadeEstudantil_Id").isNullOrUnassigned())
        cdsPessoa->ForceValue(QStringLiteral("EntidadeEstudantil_Nome"),
                              TEntidadeEstudantilLida{.Nome = coluna("EntidadeEstudantil_NomeEntidade").toString(),
                                                      .NomeUsual = coluna("EntidadeEstudantil_NomeUsual").toString()}
                                  .Descricao());
    cdsPessoa->ForceValue(QStringLiteral("Telefone"), coluna("Telefone1"));
    cdsPessoa->ForceValue(QStringLiteral("RG_IE"), coluna("RG"));
    cdsPessoa->FieldByName(QStringLiteral("DataNascimento")).setValue(coluna("DataNascimento"));
    {
        // The stored expiry stays as it was until a new issue date is given.
        const QScopedValueRollback carregando(FCarregando, true);
        // The rollback object restores the flag at the end of this block, even when setting the
        // value raises an error. Later changes of the date by the user then move the expiry again.
        cdsPessoa->FieldByName(QStringLiteral("DataEmissao")).setValue(coluna("DataEmissao"));
    }
    // The change handler was held back during the load, so the situation has to be worked out here
    // from the stored expiry.
    if (!Vazio("DataVencto"))
        AplicarVencimento();
    CopiarEndereco(*q);
    // A person who already has a card number gets the personal data locked and the focus on the
    // issue date, ready for a renewal. A person without one stays open for editing.
    if (!Vazio("CIENumero")) {
        TravarDadosPessoais(true);
        dtpDataEmissao->setFocus();
    }
}

// Checks the fields in a fixed order, and passes the matching control along so that the refusal
// can point at it. The expiry is not asked for, since it comes from the issue date.
void TFPessoaEstudanteDlg::ValidarDados()
{
    const auto exigir = [this](const char* campo, QWidget* controle, const char* rotulo) {
        if (Vazio(campo))
            RecusarEmBranco(controle, QString::fromUtf8(rotulo));
    };
    exigir("CPF_CNPJ", edtCPF_CNPJ, "CPF");
    cdsPessoa->ForceValue(QStringLiteral("Tipo"), QStringLiteral("Fisica"));
    exigir("Nome", edtNome, "Nome");
    try {
        // The name is replaced by what the check returns, so the buffer holds the verified form
        // when Gravar reads it.
        cdsPessoa->ForceValue(
            QStringLiteral("Nome"),
            NomePessoaVerificado(Valor("Nome").toString(), QStringLiteral("Nome"), QStringLiteral("NomeEstudante")));
    } catch (const Exception& e) {
        // The message is kept but raised again against the name's control, so the user is led to
        // the field to correct.
        RaiseControlError(edtNome, e.message());
    }
    exigir("RG_IE", edtRG_IE, "RG");
    exigir("Sexo", cbxSexo, "Sexo");
    exigir("DataNascimento", dtpDataNascimento, "Data de nascimento");
    exigir("Telefone", edtTelefone, "Telefone");
    exigir("EntidadeEstudantil_Id", edtEntidade_Id, "Entidade");
    exigir("CIENumero", edtCIENumero, "CIE Número");
    exigir("DataEmissao", dtpDataEmissao, "Data de emissão");
}

void TFPessoaEstudanteDlg::Gravar()
{
    TPessoaRapida p = PessoaDoBuffer(QStringLiteral("Normal"));
    // The expiry is saved as the buffer holds it and is not calculated again: a loaded card with
    // an untouched issue date keeps its stored expiry.
    p.Estudante = TEstudanteRapido{.EntidadeEstudantil_Id = Valor("EntidadeEstudantil_Id"),
                                   .CIENumero = Valor("CIENumero"),
                                   .DataEmissao = Valor("DataEmissao"),
                                   .DataVencto = Valor("DataVencto")};
    GravarPessoa(p);
}

void TFPessoaEstudanteDlg::AssistenteFinishButtonClick()
{
    // An error in the validation or the saving leaves this method at once, so the typed data is
    // not cleared.
    ValidarDados();
    Gravar();
    // Opened through ExibirPessoaEstudanteDlg, the form stays up for the next person, so the
    // buffer is emptied and the lock set by CarregarPessoa is lifted. In a modal run both steps
    // are skipped.
    if (!IsShowingModal()) {
        LimparBuffer();
        TravarDadosPessoais(false);
    }
}

void TFPessoaEstudanteDlg::mniConsultarHistoricoClick()
{
    ConsultarHistoricoBeneficio("PessoaEstudante");
}

bool ExecutarPessoaEstudanteDlg()
{
    // The dialog is freed on return, also when an error passes through, so the caller learns the
    // outcome from the bool and not from the form.
    std::unique_ptr<TFPessoaEstudanteDlg> dlg(CreateForm<TFPessoaEstudanteDlg>(nullptr));
    return dlg->ShowModal() == mrOk;
}

TFPessoaEstudanteDlg* ExibirPessoaEstudanteDlg()
{
    return ShowForm<TFPessoaEstudanteDlg>(nullptr);
}
