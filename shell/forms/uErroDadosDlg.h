#pragma once

// The list of rows in error (or of rows to tell about) under a message: the viewer of a dataset
// with the error or information icon beside the message.

#include "uConsultaDlg.h"

class TKyImage;

enum TTipoIcone { tpMsg, tpWarning, tpError };

class TFErroDadosDlg : public TFConsultaDlg {
    Q_OBJECT
public:
    explicit TFErroDadosDlg(QWidget* AOwner = nullptr);

    // The picture beside the message, on the page.
    TKyImage* Imagem = nullptr;

    TTipoIcone Tipo() const { return FTipo; }
    // The caption and icon follow the kind (also once the form was created).
    void setTipo(TTipoIcone Tipo);

    void FormCreate() override;
    // Esc closes the dialog.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

private:
    void AplicarTipo();

    TTipoIcone FTipo = tpError;
};

// The query's rows in a window Width x Height, the subtitle as the message: as an error
// ("Erro", the error icon) or as information ("Informação", the information icon).
void ExibirErroDados(DataSet* Query, int Width, int Height, const QString& SubTitulo);
void ExibirInformacaoDados(DataSet* Query, int Width, int Height, const QString& SubTitulo);
