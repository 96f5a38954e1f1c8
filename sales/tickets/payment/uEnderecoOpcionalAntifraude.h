#pragma once

// "Endereços opcionais": every address of a person, of either type, to pick the card holder's
// address of one tele-sale payment. An address can be deleted here as in any registry.

#include "uBaseAssDBGrid.h"

class QLabel;

class TFEnderecoOpcionalAntifraude : public TFBaseAssDBGrid {
    Q_OBJECT
public:
    inline static const QString SAvisoEndereco = QStringLiteral(
        "É importante que o endereço seja idêntico ao do titular do cartão para que o pagamento seja autorizado.");

    explicit TFEnderecoOpcionalAntifraude(QWidget* AOwner = nullptr);

    QLabel* lblAviso = nullptr;

    // The person's addresses described and opened.
    void Preparar() override;
    int Pessoa_Id = 0;
};

// Shows the person's addresses; the id of the one confirmed ("&Concluir" or a double click). Any
// other end of the window ends the calling action silently.
int EscolherEnderecoOpcional(int Pessoa_Id, const QString& Nome);
