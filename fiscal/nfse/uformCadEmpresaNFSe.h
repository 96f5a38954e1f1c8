#pragma once

// "Cadastro e manutenção de Empresas de emissão NFS-e": the companies that issue NFS-e, kept here
// and at the NFS-e issuing service, with their address, authentications, RPS series, states,
// certificates and test NFS-e. The company is registered at the service, validated, listed and
// imported from it; its certificate is uploaded; test NFS-e are emitted, refreshed, cancelled and
// downloaded. The wire side is EmissorNFSe.h, the import's writes EmpresasNFSe.h; passwords and
// tokens stay sealed at rest and masked on screen.

#include "uBaseAssDBMap.h"

#include <memory>

class TEmissorNFSe;
class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;
class TKyDBGrid;

class TformCadEmpresaNFSe : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TformCadEmpresaNFSe(QWidget* AOwner = nullptr);
    ~TformCadEmpresaNFSe() override;

    void Preparar() override;
    void navMestreLocalizarClick();
    void edtEmpresaAgenciadora_CodigoButtonClick();
    void edtLocalidade_IdButtonClick();
    void grdUFEditButtonClick();

    // The master menu's commands.
    void mniCadastrarClick();
    void mniValidarClick();
    void mniListarClick();
    void mniImportarClick();
    // The certificate page's "Mais".
    void mniIncluirCertificadoClick();
    void mniBaixarCertificadoClick();
    void mniEnviarCertificadoClick();
    // The NFS-e page.
    void btnNovaNFSeClick();
    void btnAtualizarNFSeClick();
    void btnCancelarNFSeClick();
    void btnBaixarNFSeClick();
    // Which of the authentication's fields the kind lets the user edit.
    void AplicarTipoAutenticacao();

    TEmissorNFSe& Emissor() { return *FEmissor; }

    WizardPage* pagEndereco = nullptr;
    WizardPage* pagAutenticacao = nullptr;
    WizardPage* pagRPS = nullptr;
    WizardPage* pagUF = nullptr;
    WizardPage* pagCertificado = nullptr;
    WizardPage* pagNFSe = nullptr;
    TKyZDataSet* dsEndereco = nullptr;
    TKyDataSource* dtsEndereco = nullptr;
    TKyZDataSet* dsAutenticacao = nullptr;
    TKyDataSource* dtsAutenticacao = nullptr;
    TKyZDataSet* dsRPS = nullptr;
    TKyDataSource* dtsRPS = nullptr;
    TKyZDataSet* dsUF = nullptr;
    TKyDataSource* dtsUF = nullptr;
    TKyZDataSet* dsCertificado = nullptr;
    TKyDataSource* dtsCertificado = nullptr;
    TKyZDataSet* dsNFSe = nullptr;
    TKyDataSource* dtsNFSe = nullptr;
    TKyDBGrid* grdUF = nullptr;
    TKyDBGrid* grdCertificado = nullptr;
    TKyDBGrid* grdNFSe = nullptr;
    TKyDBComboBox* cbxTipo = nullptr;
    TKyDBEdit* edtCertificado = nullptr;
    TKyDBEdit* edtCertificado_Validade = nullptr;
    TKyDBEdit* edtUsuario = nullptr;
    TKyDBEdit* edtSenha = nullptr;
    TKyDBEdit* edtToken = nullptr;

    // The file chosen in the open or save dialog (title, filter of description|pattern pairs,
    // default extension, starting in the program's folder, a name to propose); empty on Cancel.
    static QString EscolherArquivo(bool Salvar, const QString& Titulo, const QString& Filtro, const QString& Extensao,
                                   const QString& Nome = QString());

protected:
    void FormCreate() override;

private:
    // The company posted and its external id; "A empresa ... não está cadastrada" when it has none.
    QString chaveExterna();
    // The current NFS-e row's id at the service (empty for none).
    QString nfseAtual() const;

    std::unique_ptr<TEmissorNFSe> FEmissor;
};

// Created each time, shown modally and freed when it closes.
void ExibirFormCadEmpresaNFSe();
