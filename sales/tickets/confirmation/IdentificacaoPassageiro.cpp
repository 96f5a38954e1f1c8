/*
 * Turns the CPF typed on a ticket line into the line's passenger fields. The typed text is
 * normalised and stored in the field, then the person is looked up by that CPF and checked against
 * the benefit that the confirmation state asks for. A person found fills the line, after a choice
 * among dependents where that applies; one not found may be registered through the callbacks and
 * is then read back from the database. Refusals travel as exceptions, and the CPF field gets its
 * earlier value back before they leave.
 */
#include "IdentificacaoPassageiro.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyDateTime.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "uEvento.h"
#include "uParametro.h"

namespace {

const QString SIpSemNascimento =
    QStringLiteral("A pessoa não pode ser classificada como idosa, pois não tem data de nascimento cadastrada.");

// The yes/no columns come back as the texts "SIM" and "NÃO", and the left joins keep a person who
// has no benefit row. A missing row or a null date makes the comparison null, which IF turns into
// "NÃO": no PessoaIdoso row means no free ticket, and a null DataVencto counts as not expired. A
// registration whose DataVencto is today is still valid, since only a later CURRENT_DATE gives
// "SIM". Situacao is the one with the highest Id.
const QString SIpPessoaPorCPF = QStringLiteral(R"(
    SELECT Pessoa.Nome,
           Pessoa.Telefone1 AS Telefone,
           PessoaFisica.Sexo,
           PessoaFisica.DataNascimento,
           PessoaFisica.RG,
           (SELECT PessoaSituacao.Situacao FROM PessoaSituacao
             WHERE PessoaSituacao.Pessoa_Id = Pessoa.Id
             ORDER BY PessoaSituacao.Id DESC LIMIT 1) AS Situacao,
           PessoaIdoso.Renda,
           PessoaIdoso.Vencimento,
           IF(PessoaIdoso.EmiteGratuito = 1, "SIM", "NÃO") AS EmiteGratuito,
           (SELECT COUNT(Id) FROM PessoaDependente WHERE PessoaDependente.PessoaFisica_Id = PessoaFisica.Id) AS QtdDependente,
           IF(NOT PessoaJovem.Id IS NULL, "SIM", "NÃO") AS Jovem_EmiteGratuito,
           IF(CURRENT_DATE > PessoaJovem.DataVencto, "SIM", "NÃO") AS Jovem_Vencido,
           IF(NOT PessoaEstudante.Id IS NULL, "SIM", "NÃO") AS EstudanteParcial_Emite,
           IF(CURRENT_DATE > PessoaEstudante.DataVencto, "SIM", "NÃO") AS EstudanteParcial_Vencido
      FROM Pessoa
      JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id
      LEFT JOIN PessoaIdoso ON PessoaIdoso.Pessoa_Id = Pessoa.Id
      LEFT JOIN PessoaJovem ON PessoaJovem.Pessoa_Id = Pessoa.Id
      LEFT JOIN PessoaEstudante ON PessoaEstudante.Pessoa_Id = Pessoa.Id
     WHERE PessoaFisica.CPF = :CPF)");

// The holder is part of the list as "Titular", so the ticket can still be issued to them.
// Dependents show the holder's RG and telephone, and UNION merges rows that are equal in all four
// columns.
const QString SIpDependentes = QStringLiteral(R"(
    SELECT Pessoa.Nome,
           "Titular" AS Tipo,
           PessoaFisica.RG,
           Pessoa.Telefone1 AS Telefone
      FROM Pessoa
      JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id
     WHERE PessoaFisica.CPF = :CPF
    UNION
    SELECT PessoaDependente.Nome,
           PessoaDependente.Tipo,
           PessoaFisica.RG,
           Pessoa.Telefone1 AS Telefone
      FROM PessoaDependente
      JOIN PessoaFisica ON PessoaFisica.Id = PessoaDependente.PessoaFisica_Id
      JOIN Pessoa ON Pessoa.Id = PessoaFisica.Pessoa_Id
     WHERE PessoaFisica.CPF = :CPF)");

// Ends in an open WHERE: lerCadastrado appends the condition, by id or by CPF.
const QString SIpPessoaCadastrada = QStringLiteral(R"(
    SELECT Pessoa.Id, Pessoa.Nome, Pessoa.Telefone1, PessoaFisica.CPF, PessoaFisica.RG
      FROM Pessoa
      JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id
     WHERE )");

const char* const IpCamposPassageiro[] = {"Passageiro_Nome", "Passageiro_OrgaoExp", "Passageiro_RG",
                                          "Passageiro_Telefone", "Passageiro_CPF"};

bool ipSim(const QString& valor)
{
    return valor == QLatin1String("SIM");
}

} // namespace

TPessoaPassageiro LerPessoaPorCPF(const QString& CPF)
{
    TPessoaPassageiro p;
    const auto q = KyOpenQuery(DM->Connection, SIpPessoaPorCPF, {{"CPF", CPF}});
    if (q->IsEmpty())
        return p;
    const auto campo = [&](const char* nome) { return q->FieldByName(nome).AsString(); };
    p.Encontrada = true;
    p.Nome = campo("Nome");
    p.Telefone = campo("Telefone");
    p.Sexo = campo("Sexo");
    // A null birth date is not copied, so that VerificarBeneficioPassageiro can tell it by isZero.
    if (!q->FieldByName("DataNascimento").IsNull())
        p.DataNascimento = q->FieldByName("DataNascimento").AsDateTime();
    p.RG = campo("RG");
    p.Situacao = campo("Situacao");
    p.EmiteGratuito = campo("EmiteGratuito");
    p.QtdDependente = q->FieldByName("QtdDependente").AsInteger();
    p.Jovem_EmiteGratuito = campo("Jovem_EmiteGratuito");
    p.Jovem_Vencido = campo("Jovem_Vencido");
    p.EstudanteParcial_Emite = campo("EstudanteParcial_Emite");
    p.EstudanteParcial_Vencido = campo("EstudanteParcial_Vencido");
    return p;
}

// Age is counted up to the date and time the data module gives, not up to the travel date.
int IdadePassageiro(TDateTime DataNascimento)
{
    return AgeInYears(DataNascimento, DM->Seccionamento_DataHora());
}

// Any text other than exactly "Feminino", an empty one included, takes the IdadeIdoso parameter.
int IdadeMinimaIdoso(const QString& Sexo)
{
    return GetParametro().AsInteger(Sexo == QLatin1String("Feminino") ? QStringLiteral("IdadeIdosa")
                                                                      : QStringLiteral("IdadeIdoso"));
}

// Raises on the first rule not met and returns silently otherwise; a ticket type outside these
// three groups has nothing to meet. Pessoa must come from a successful lookup, as its texts are
// compared literally.
void VerificarBeneficioPassageiro(const TPessoaPassageiro& Pessoa, const QString& CPF, const TEstadoConfirmacao& Estado)
{
    if (Estado.Idoso()) {
        if (Pessoa.Situacao != QLatin1String("Idoso"))
            RaiseErrorFmt(QStringLiteral("CPF não encontrado no cadastro de idosos: %s"), {CPF});
        // Without a birth date nothing shows the age the benefit asks for.
        if (Pessoa.DataNascimento.isZero())
            RaiseError(SIpSemNascimento);
        const int idade = IdadePassageiro(Pessoa.DataNascimento);
        // The minimum age itself is accepted: with a parameter of 60, a person of 59 is refused
        // and one of 60 passes.
        if (idade < IdadeMinimaIdoso(Pessoa.Sexo))
            RaiseErrorFmt(QStringLiteral("A pessoa não pode ser classificada como idosa, pois tem %d anos."), {idade});
        // Only the free ticket needs this permission; a partial one goes through with "NÃO".
        if (Estado.IdosoGratuito() && Pessoa.EmiteGratuito == QStringLiteral("NÃO"))
            RaiseError(QStringLiteral("Idoso sem permissão para passagem gratuita.\r"
                                      "Verifique o cadastro em Cadastro > Pessoas > Cadastrar idoso."));
    } else if (Estado.Jovem()) {
        if (!ipSim(Pessoa.Jovem_EmiteGratuito))
            RaiseErrorFmt(QStringLiteral("CPF não encontrado no cadastro de jovem: %s"), {CPF});
        if (ipSim(Pessoa.Jovem_Vencido))
            RaiseError(QStringLiteral("Operação não permitida!\rRegistro jovem vencido."));
    } else if (Estado.EstudanteParcial()) {
        if (!ipSim(Pessoa.EstudanteParcial_Emite))
            RaiseErrorFmt(QStringLiteral("CPF não encontrado no cadastro de estudante: %s"), {CPF});
        if (ipSim(Pessoa.EstudanteParcial_Vencido))
            RaiseError(QStringLiteral("Operação não permitida!\rCarteirinha do estudante vencida."));
    }
}

std::unique_ptr<TKyClientDataSet> ListaDependentes(const QString& CPF)
{
    const auto q = KyOpenQuery(DM->Connection, SIpDependentes, {{"CPF", CPF}});
    auto lista = std::make_unique<TKyClientDataSet>();
    lista->setObjectName(QStringLiteral("cdsDependentes"));
    lista->LoadFromDataSet(*q);
    lista->FieldByName("Nome").setDisplayWidth(30);
    lista->FieldByName("Tipo").setDisplayWidth(10);
    // The cursor is left on the first row because the caller takes the name from whichever row is
    // current after the choice.
    lista->First();
    return lista;
}

// Brings the short zero forms to the single value CPFSemDocumento, so later code has one constant
// to compare with. For example, a formatted result of "000" or "000." becomes CPFSemDocumento.
QString NormalizarCPFPassageiro(const QString& Texto)
{
    const QString cpf = FormatCPF(Texto);
    if (cpf == CPFSemDocumento || cpf == QLatin1String("000") || cpf == QLatin1String("000."))
        return CPFSemDocumento;
    return cpf;
}

// Tests the benefits in the same order as VerificarBeneficioPassageiro, so the registration
// offered is for the benefit that would be checked.
TCadastroPessoa TIdentificacaoPassageiro::TipoCadastro() const
{
    if (FEstado.Idoso())
        return TCadastroPessoa::cpIdoso;
    if (FEstado.Jovem())
        return TCadastroPessoa::cpJovem;
    if (FEstado.EstudanteParcial())
        return TCadastroPessoa::cpEstudante;
    return TCadastroPessoa::cpPassageiro;
}

// The telephone is stored as digits only: "(11) 5555-0000" becomes "1155550000".
void TIdentificacaoPassageiro::preencher(DataSet& Linha, const QString& CPF, const QString& Nome, const QString& RG,
                                         const QString& Telefone)
{
    Linha.FieldByName("Passageiro_CPF").setAsString(CPF);
    Linha.FieldByName("Passageiro_Nome").setAsString(Nome);
    Linha.FieldByName("Passageiro_RG").setAsString(RG);
    Linha.FieldByName("Passageiro_OrgaoExp").setAsString(QStringLiteral("RG"));
    Linha.FieldByName("Passageiro_Telefone").setAsString(OnlyDigits(Telefone));
}

void TIdentificacaoPassageiro::limpar(DataSet& Linha)
{
    for (const char* nome : IpCamposPassageiro)
        Linha.FieldByName(nome).Clear();
}

// Returns false with the line untouched when no person matches; clearing it is left to the caller.
bool TIdentificacaoPassageiro::lerCadastrado(DataSet& Linha, int Pessoa_Id, const QString& CPF)
{
    // The young and student registrations give no id back: the person is the one of the CPF typed.
    const auto q =
        Pessoa_Id > 0
            ? KyOpenQuery(DM->Connection, SIpPessoaCadastrada + QStringLiteral("Pessoa.Id = :Id"), {{"Id", Pessoa_Id}})
            : KyOpenQuery(DM->Connection, SIpPessoaCadastrada + QStringLiteral("PessoaFisica.CPF = :CPF"),
                          {{"CPF", CPF}});
    if (q->IsEmpty())
        return false;
    preencher(Linha, q->FieldByName("CPF").AsString(), q->FieldByName("Nome").AsString(),
              q->FieldByName("RG").AsString(), q->FieldByName("Telefone1").AsString());
    return true;
}

TEstadoPassageiro TIdentificacaoPassageiro::PassageiroCPFSetText(Field& Sender, const QString& Text)
{
    DataSet& linha = *Sender.dataSet();
    linha.EnsureEditing();
    // Taken before the first write, since the catch block below needs it to undo the typed value.
    const Variant anterior = Sender.Value();
    try {
        TEstadoPassageiro estado;
        const QString cpf = NormalizarCPFPassageiro(Text.trimmed());
        if (cpf != CPFSemDocumento) {
            GetEvento().CPFSetText(Sender, cpf);
        } else {
            Sender.setAsString(CPFSemDocumento);
            estado.PassageiroEditavel = true;
        }
        // The field is read back rather than cpf, because the event handler decides what is
        // stored. A null there means no passenger, so the rest of the passenger data goes too.
        if (Sender.IsNull()) {
            limpar(linha);
            return estado;
        }
        const QString CPF = Sender.AsString();
        if (CPF == CPFSemDocumento) {
            estado.DocumentoEditavel = true;
            estado.FocarNome = true;
            return estado;
        }

        const TPessoaPassageiro pessoa = LerPessoaPorCPF(CPF);
        if (pessoa.Encontrada) {
            // Runs before preencher, so a refused person's data never reaches the line.
            VerificarBeneficioPassageiro(pessoa, CPF, FEstado);
            QString nome = pessoa.Nome;
            const bool comBeneficio = FEstado.Idoso() || FEstado.Jovem() || FEstado.EstudanteParcial();
            // Dependents are offered only without a benefit, because the check above was made on
            // the holder. The count matters because the list holds the titular even when there are
            // no dependents.
            if (!comBeneficio && pessoa.QtdDependente > 0 && OnEscolherDependente) {
                const auto lista = ListaDependentes(CPF);
                if (!OnEscolherDependente(*lista))
                    throw EAbort();
                // Only the name changes with the choice; CPF, RG and telephone written below
                // remain the holder's.
                nome = lista->FieldByName("Nome").AsString();
            }
            preencher(linha, CPF, nome, pessoa.RG, pessoa.Telefone);
        } else {
            const TCadastroPessoa tipo = TipoCadastro();
            // Without OnCadastroDisponivel, registration counts as available; without
            // OnCadastrarPessoa the question is not asked and the line is cleared.
            const bool disponivel = OnCadastrarPessoa && (!OnCadastroDisponivel || OnCadastroDisponivel(tipo));
            if (disponivel && ConfirmMsg(QStringLiteral("Pessoa não cadastrada. Deseja efetuar um novo cadastro?"))) {
                // Staying at 0 makes lerCadastrado search by CPF instead of by id.
                int pessoa_Id = 0;
                if (OnCadastrarPessoa(tipo, CPF, pessoa_Id) && !lerCadastrado(linha, pessoa_Id, CPF))
                    limpar(linha);
            } else {
                limpar(linha);
            }
        }
        estado.DocumentoEditavel = true;
        return estado;
    } catch (...) {
        // Also reached by the EAbort of a cancelled dependent choice; the rethrow lets the caller
        // see the original exception.
        Sender.setValue(anterior);
        throw;
    }
}
