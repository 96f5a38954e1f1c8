#pragma once

// The release notes of each version and module, written as formatted text in the editor of the
// page (bold, italic, underline, colour, lists and indents) and kept as the HTML of the body.

#include "uBaseAssDB.h"

class QTextEdit;
class QToolButton;

class TFCadVersaoHistorico : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFCadVersaoHistorico(QWidget* AOwner = nullptr);

    QTextEdit* edtTexto = nullptr;
    QToolButton* btnEditarHtml = nullptr;
    QToolButton* btnNegrito = nullptr;
    QToolButton* btnItalico = nullptr;
    QToolButton* btnSublinhado = nullptr;
    QToolButton* btnCor = nullptr;
    QToolButton* btnListaNumerada = nullptr;
    QToolButton* btnListaMarcadores = nullptr;
    QToolButton* btnDiminuirRecuo = nullptr;
    QToolButton* btnAumentarRecuo = nullptr;

    void Preparar() override;
    void navMestreLocalizarClick();
    void edtVersao_IdButtonClick();
    void edtModulo_IdButtonClick();
    // Puts the record in edit and the note in editing, or leaves editing.
    void btnEditarHtmlClick(bool Editar);
    void btnCorClick();
    void dsMestreAfterCancel() override;
    void dtsMestreStateChange() override;

protected:
    void FormCreate() override;

private:
    // The note of the current record into the editor, read-only and unchanged.
    void mostrarTexto();
    void sairDaEdicao();
    void habilitarFerramentas();
    void formatar(const std::function<void(class QTextCharFormat&)>& Mudar);
    void recuar(int Passo);
};

TFCadVersaoHistorico* ExibirCadVersaoHistorico();
