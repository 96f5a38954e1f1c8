#pragma once

// The person registry: the main row of a natural or legal person with its roles, its documents,
// contacts, situation history, company, employee and partner data, customer class and affiliated
// persons. Every view
// reached through the search and every change of the person's data is written to the
// personal-data access log.

#include "uBaseAssDBMap.h"
#include "uOrvitaAccount.h"

#include <QString>
#include <QUrl>

class QAction;

class TFrameEndereco;
class TKyDBCheckBox;
class TKyDBComboBox;
class TKyDBEdit;
class TKyDBGrid;
class TKywwNavButton;

class TFCadPessoa : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFCadPessoa(QWidget* AOwner = nullptr);

    void Preparar() override;
    // The pages and boxes each type, role and right opens, then the role the type excludes is
    // cleared while the master is edited, and the name captions follow the type.
    void HabilitarPaginas() override;
    // Unless the user may edit rows of the payroll import, refuses the operation on a person
    // whose stored row (read again, not the copy on screen) came from that import.
    void VerificarImportadoFolha();
    // What the buttons of "Site" and "E-mail" open: an http or https address ("http://" put before
    // one without a scheme), or "mailto:" with one valid address; anything else is refused.
    QUrl EnderecoSite() const;
    QUrl EnderecoEmail() const;

    WizardPage* pagEndRes = nullptr;
    WizardPage* pagFisica = nullptr;
    WizardPage* pagJuridica = nullptr;
    WizardPage* pagContato = nullptr;
    WizardPage* pagEmpresa = nullptr;
    WizardPage* pagCliente = nullptr;
    WizardPage* pagSituacao = nullptr;
    WizardPage* pagColigada = nullptr;
    WizardPage* pagFuncionario = nullptr;
    WizardPage* pagParceiro = nullptr;

    TKyZDataSet* dsEndRes = nullptr;
    TKyDataSource* dtsEndRes = nullptr;
    TFrameEndereco* frmEndereco = nullptr;
    TKyZDataSet* dsContato = nullptr;
    TKyDataSource* dtsContato = nullptr;
    TKyZDataSet* dsFisica = nullptr;
    TKyDataSource* dtsFisica = nullptr;
    TKyZDataSet* dsJuridica = nullptr;
    TKyDataSource* dtsJuridica = nullptr;
    TKyZDataSet* dsEmpresa = nullptr;
    TKyDataSource* dtsEmpresa = nullptr;
    TKyZDataSet* dsSituacao = nullptr;
    TKyDataSource* dtsSituacao = nullptr;
    TKyZDataSet* dsPessoaColigada = nullptr;
    TKyDataSource* dtsPessoaColigada = nullptr;
    TKyZDataSet* dsFuncionario = nullptr;
    TKyDataSource* dtsFuncionario = nullptr;
    TKyZDataSet* dsAfastamento = nullptr;
    TKyDataSource* dtsAfastamento = nullptr;
    TKyZDataSet* dsPessoaParceiro = nullptr;
    TKyDataSource* dtsPessoaParceiro = nullptr;
    TKyZDataSet* dsPessoaParceiroUsuario = nullptr;
    TKyDataSource* dtsPessoaParceiroUsuario = nullptr;

    TKyDBComboBox* cbxTipo = nullptr;
    TKyDBEdit* edtNome = nullptr;
    TKyDBEdit* edtNomeUsual = nullptr;
    TKyDBEdit* edteMailWeb = nullptr;
    TKyDBCheckBox* chkeEmpresa = nullptr;
    TKyDBCheckBox* chkeFuncionario = nullptr;
    TKyDBCheckBox* chkeCliente = nullptr;
    TKyDBCheckBox* chkeUsuario = nullptr;
    TKyDBCheckBox* chkIgnorarAntifraude = nullptr;
    TKyDBEdit* edtTAR = nullptr;
    TKyDBEdit* edtPercentualIntermediacao = nullptr;
    TKyDBGrid* grdContato = nullptr;
    TKyDBGrid* grdSituacao = nullptr;
    QAction* mniDefinirOrgaoPublico = nullptr;
    TKyDBGrid* grdAfastamento = nullptr;
    TKywwNavButton* navFuncionarioAuditoriaLGPD = nullptr;
    TKyDBCheckBox* chkBloqueado = nullptr;
    TKyDBComboBox* cbxBloqueadoSituacao = nullptr;
    TKyDBGrid* grdPessoaParceiroUsuario = nullptr;

    // The trimmed web e-mail of the current person as it was reached.
    QString FEmailWebOriginal;
    // The parameter "ApiOrvitaAccount_Enabled" as the pages last read it.
    bool FApiOrvitaAccount_Enabled = false;
    // How the save reaches the account platform (tests shorten the waits and use loopback).
    TOrvitaAccountOpcoes OpcoesOrvitaAccount;

protected:
    void FormCreate() override;
    void FormShow() override;
    // The old-address viewer follows the address page: its residential tab while that page is
    // active, closed when another page is or when the registry closes.
    void AssistenteActivePageChanged() override;
    void FormClose(TCloseAction& Action) override;

private:
    bool TemRegistro() const;
    QString TipoAtual() const;
    void Reavaliar();
    void AplicarBloqueioEmail();
    void navMestreLocalizarClick();
    void edtClassifCliente_IdButtonClick();
    void edtProfissao_IdButtonClick();
    void edtRamoAtividade_IdButtonClick();
    void edtPessoa_Id_ColigadaButtonClick();
    void grdContatoEditButtonClick();
    void VerificarSalvarMestre();
    void VerificarCPF();
    void VerificarSituacao();
    void ExcluirSatelites();
    void NovaSituacao();
    void mniDefinirOrgaoPublicoClick();
    void edtDataNascimentoButtonClick();
    void edtHomePageButtonClick();
    void edteMailWebButtonClick();

    // The employee and partner pages.
    void MontarPaginasFuncionarioParceiro();
    void PrepararFuncionarioParceiro();
    void chkBloqueadoClick();
    void HabilitarBloqueio();
    void edtEmpresa_CodigoButtonClick();
    void edtFuncao_IdButtonClick();
    void edtTipoRMDButtonClick();
    void edtSeccionamento_CodigoButtonClick();
    void edtParceiroSeccionamento_CodigoButtonClick();
    void edtSupervisor_IdButtonClick();
};

// Opens the registry, or brings the open one forward.
TFCadPessoa* ExibirCadPessoa();
// A new registry window on the person, without a row in the access log.
TFCadPessoa* ExibirCadPessoaPorId(int Id);

// The openers of the registry (the main menu's and the person searches' register-new action) and
// of the quick registrations it offers in its pop-up menu.
void RegistrarCadPessoa();
