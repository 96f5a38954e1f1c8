#pragma once

// What the quick new-person and young-person dialogs share: the edit buffer with the person's
// data and its address, the address frame in the group "  Endereço  ", the age that follows the
// birth date, the address of a loaded person copied into the buffer, and the history command
// (F5 and the pop-up item "Consultar histórico").

#include "Field.h"
#include "PessoaRapida.h"
#include "uBaseDlg.h"
#include "uLayoutPagina.h"

#include <functional>
#include <initializer_list>

class QAction;
class QMenu;
class TFrameEndereco;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBComboBox;
class TKyDBEdit;
class TKyGroupBox;
class TKywwDBDateTimePicker;

class TFPessoaRapidaDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFPessoaRapidaDlg(QWidget* AOwner = nullptr);

    TKyClientDataSet* cdsPessoa = nullptr;
    TKyDataSource* dtsPessoa = nullptr;
    TFrameEndereco* frmEndereco = nullptr;
    TKyDBEdit* edtCPF_CNPJ = nullptr;
    TKyDBEdit* edtNome = nullptr;
    TKyDBEdit* edtRG_IE = nullptr;
    TKyDBComboBox* cbxSexo = nullptr;
    TKywwDBDateTimePicker* dtpDataNascimento = nullptr;
    TKyDBEdit* edtTelefone = nullptr;
    TKyDBEdit* edtSituacao = nullptr;
    TKyGroupBox* grpEndereco = nullptr;
    QAction* mniConsultarHistorico = nullptr;

    // The audit history of the person typed (F5).
    virtual void mniConsultarHistoricoClick() = 0;

protected:
    struct TCampoBuffer {
        const char* Nome;
        TFieldType Tipo;
        int Tamanho = 0;
    };
    // The buffer with the shared fields and the dialog's own, open and empty.
    void CriarBuffer(std::initializer_list<TCampoBuffer> Proprios);
    // The document, name, RG, sex, birth date, age and telephone rows with the captions given,
    // followed by the dialog's own rows; each control the dialogs use goes to its member.
    std::vector<TKyLayoutRow> LinhasPessoa(const char* Documento, const char* RG, const char* Nascimento,
                                           std::vector<TKyLayoutRow> Demais);
    // The rows of the address group; the frame goes below them once the page is built.
    TKyLayoutRow GrupoEndereco();
    void ColocarQuadroEndereco();
    // The handlers of the buffer's fields, bound whenever it is opened.
    virtual void LigarCampos();
    // Empties the buffer for the next person and goes back to the document.
    void LimparBuffer();
    // The address of the loaded person (the query of CarregarPessoaRapida) into the buffer.
    void CopiarEndereco(const DataSet& Pessoa);
    // The address as the buffer and the frame hold it.
    TEnderecoRapido EnderecoDoBuffer(const QString& Tipo) const;
    // The "Situação" box: "Ativo" in green while the date is after Agora, else "Vencido" in red.
    void MostrarSituacao(const Variant& Validade, TDateTime Agora);
    // The blank-field refusal, focusing the control.
    [[noreturn]] void RecusarEmBranco(QWidget* Controle, const QString& Rotulo);
    // Whether the buffer's field is empty (null or blank).
    bool Vazio(const char* Campo) const;
    Variant Valor(const char* Campo) const;
    // The person as the buffer holds it, in that situation; its benefit record is the dialog's.
    TPessoaRapida PessoaDoBuffer(const QString& Situacao) const;
    // The person written (the address only when a locality is named), its id kept in the buffer.
    void GravarPessoa(TPessoaRapida& Pessoa);
    // The history of the person of the typed CPF with its benefit record in that table
    // (PessoaJovem, PessoaEstudante), in the box "Consultar histórico".
    void ConsultarHistoricoBeneficio(const char* TabelaBeneficio);
    // A benefit dialog's name, RG, sex, birth date, telephone and the benefit's number read-only
    // and out of the tab order, or open again.
    void TravarPessoa(bool Travar, TKyDBEdit* Numero);
    // The CPF typed into a benefit dialog starts a new entry: the other fields emptied and opened,
    // a registered person loaded by Carregar with the masked CPF, which the field keeps.
    void DefinirCPFBeneficio(Field& Sender, const QString& Text, TKyDBEdit* Numero,
                             const std::function<void(const QString&)>& Carregar);

    void FormCreate() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QMenu* popHistorico = nullptr;
};
