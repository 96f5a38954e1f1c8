#pragma once

// "Cadastro e manutenção do e-mail do cliente": registers or changes the paying client's e-mail.

#include "uBaseDlg.h"

#include <QString>

class QWidget;
class TKyClientDataSet;
class TKyDataSource;
class TKyDBEdit;

// What the dialog needs of the tele-sale screen that opens it.
class ITelevendaClienteEmail {
public:
    virtual ~ITelevendaClienteEmail() = default;
    virtual QString ClienteEmail() const = 0; // the screen's Pessoa_eMail_Cliente
    virtual int ClienteId() const = 0;        // Pessoa_Id_Cliente, 0 when none
    virtual bool EmInclusao() const = 0;      // the tele-sale is being inserted
    virtual void AtualizarClienteEmail(const QString& email) = 0;
};

class TFAlpTelevendaClienteEmailDlg : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFAlpTelevendaClienteEmailDlg(QWidget* AOwner = nullptr);

    inline static const QString SEmailInvalido = QStringLiteral("E-mail inválido.");
    inline static const QString SEmailIgual = QStringLiteral("O E-mail novo deve ser diferente do E-mail anterior.");

    TKyClientDataSet* cdsEmail = nullptr;
    TKyDataSource* dtsEmail = nullptr;
    TKyDBEdit* edtEmailAnterior = nullptr;
    TKyDBEdit* edtEmailNovo = nullptr;

    // The screen whose client's e-mail changes; set before the dialog shows.
    ITelevendaClienteEmail* Tela = nullptr;

    // Trimmed and upper-cased: the first at sign at position 2 or later, something after it, and
    // that part's first full stop at its position 3 or later.
    static bool EmailValido(const QString& Email);

    // The new e-mail as OK takes it (trimmed, lower case).
    QString EmailNovo() const;
    // OK: the new e-mail checked (blank, invalid, the previous one again), then handed to the screen.
    void FormCloseQuery(bool& CanClose) override;
};

// Shows the dialog modally with the screen's current e-mail; on OK, after its checks, hands the new
// e-mail to the screen and returns true. A screen without a client is refused ("Está faltando o
// registro principal.").
bool ExecutarClienteEmailDlg(ITelevendaClienteEmail& tela, QWidget* parent = nullptr);
