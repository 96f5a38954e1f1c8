#pragma once

// "Cadastro e manutenção do e-mail do cliente": registers or changes the paying client's e-mail.

#include <QString>

class QWidget;

// What the dialog needs of the tele-sale screen that opens it.
class ITelevendaClienteEmail {
public:
    virtual ~ITelevendaClienteEmail() = default;
    virtual QString ClienteEmail() const = 0;          // the screen's Pessoa_eMail_Cliente
    virtual int ClienteId() const = 0;                  // Pessoa_Id_Cliente, 0 when none
    virtual bool EmInclusao() const = 0;                // the tele-sale is being inserted
    virtual void AtualizarClienteEmail(const QString& email) = 0;
};

// Shows the dialog modally with the screen's current e-mail; on OK, after its checks, hands the new
// e-mail to the screen and returns true.
bool ExecutarClienteEmailDlg(ITelevendaClienteEmail& tela, QWidget* parent = nullptr);
