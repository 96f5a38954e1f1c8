#pragma once

// The passenger of a ticket line (cdsPassagem, LinhasPassagem.h) identified by CPF: the person
// read from the people registry, the benefit registrations the ticket type needs (elderly, young,
// student), the holder or one of the holder's dependants, and the line's name, document and
// telephone filled from it. A passenger without CPF takes the placeholder "000.000.000-00" and is
// typed in by hand. The windows stay with the screen and are reached through the handlers below:
//
//   TIdentificacaoPassageiro ident(estado);
//   ident.OnEscolherDependente = [](TKyClientDataSet& lista) { return MsgDadosSelecionar(...); };
//   ident.OnCadastrarPessoa = [](TCadastroPessoa tipo, const QString& cpf, int& id) { ... };
//   cdsPassagem->FieldByName("Passageiro_CPF").OnSetText = [&](Field& f, const QString& t) {
//       aplicar(ident.PassageiroCPFSetText(f, t));     // HabilitarPassageiro and the focus
//   };
//
// The question "Pessoa não cadastrada. Deseja efetuar um novo cadastro?" goes through the
// library's message routines.

#include "DateTime.h"
#include "GravacaoConfirmacao.h"

#include <QString>

#include <functional>
#include <memory>

class DataSet;
class Field;
class TKyClientDataSet;

// The placeholder CPF of a passenger without one.
inline const QString CPFSemDocumento = QStringLiteral("000.000.000-00");

// The person read by CPF, with the benefit registrations.
struct TPessoaPassageiro {
    bool Encontrada = false;
    QString Nome;
    QString Telefone;
    QString Sexo;
    TDateTime DataNascimento; // zero when unknown
    QString RG;
    QString Situacao;      // the latest situation
    QString EmiteGratuito; // "SIM" / "NÃO": the elderly registration gives free tickets
    int QtdDependente = 0;
    QString Jovem_EmiteGratuito;      // "SIM" when there is a young registration
    QString Jovem_Vencido;            // "SIM" when it expired before today
    QString EstudanteParcial_Emite;   // "SIM" when there is a student registration
    QString EstudanteParcial_Vencido; // "SIM" when it expired before today
};
TPessoaPassageiro LerPessoaPorCPF(const QString& CPF);

// The registration a ticket type asks for.
enum class TCadastroPessoa {
    cpIdoso,     // the quick new person of the elderly kind, CPF required
    cpJovem,     // the young-person registration (gives no id back)
    cpEstudante, // the student registration (gives no id back)
    cpPassageiro // the simplified passenger registration
};

// Whole years between the birth date and the logged-in section's local date.
int IdadePassageiro(TDateTime DataNascimento);
// The least age of an elderly passenger: "IdadeIdosa" for "Feminino", else "IdadeIdoso".
int IdadeMinimaIdoso(const QString& Sexo);

// The benefit checks of the ticket type on a person found: elderly (situation, age, free-ticket
// permission), young and student registrations; raises the refusal.
void VerificarBeneficioPassageiro(const TPessoaPassageiro& Pessoa, const QString& CPF,
                                  const TEstadoConfirmacao& Estado);

// The holder ("Titular") and the holder's dependants: Nome, Tipo, RG, Telefone; for the chooser
// "Escolha de passageiro" (name 30 wide, type 10 wide).
std::unique_ptr<TKyClientDataSet> ListaDependentes(const QString& CPF);

// The CPF as typed, in the CPF pattern for 11 digits; the placeholder for "000.000.000-00",
// "000" and "000.".
QString NormalizarCPFPassageiro(const QString& Texto);

// What the screen does with its passenger controls after the CPF was set.
struct TEstadoPassageiro {
    // Name, document type (simple style when read-only), document number and telephone editable
    // or read-only together (HabilitarPassageiro).
    bool PassageiroEditavel = false;
    // Document type (drop-down), document number and telephone editable afterwards.
    bool DocumentoEditavel = false;
    // The placeholder CPF: the focus goes to the name box.
    bool FocarNome = false;
    friend bool operator==(const TEstadoPassageiro&, const TEstadoPassageiro&) = default;
};

class TIdentificacaoPassageiro {
public:
    explicit TIdentificacaoPassageiro(const TEstadoConfirmacao& Estado) : FEstado(Estado) {}

    // The chooser "Escolha de passageiro" over the holder and dependants; true on OK with the
    // chosen row current. Unset: the holder is taken.
    std::function<bool(TKyClientDataSet& Lista)> OnEscolherDependente;
    // The registration dialog of the kind for the CPF; true when confirmed, with the new
    // person's id (0 when the dialog gives none back). A kind whose dialog is not available
    // answers No without asking (OnCadastroDisponivel); unset: every kind is available.
    std::function<bool(TCadastroPessoa Tipo, const QString& CPF, int& Pessoa_Id)> OnCadastrarPessoa;
    std::function<bool(TCadastroPessoa Tipo)> OnCadastroDisponivel;

    // The text handler of Passageiro_CPF on the current line (put in edit). A refusal is raised
    // and leaves the line's CPF as it was; a cancelled chooser raises the silent abort, keeping
    // the former passenger and CPF.
    TEstadoPassageiro PassageiroCPFSetText(Field& Sender, const QString& Text);

    // The registration the ticket type asks for.
    TCadastroPessoa TipoCadastro() const;

private:
    void preencher(DataSet& Linha, const QString& CPF, const QString& Nome, const QString& RG, const QString& Telefone);
    void limpar(DataSet& Linha);
    // After a confirmed registration: the person by id, or by the CPF typed when the dialog
    // gives no id; false when neither is found.
    bool lerCadastrado(DataSet& Linha, int Pessoa_Id, const QString& CPF);

    const TEstadoConfirmacao& FEstado;
};
