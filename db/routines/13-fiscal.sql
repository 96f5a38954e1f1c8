-- The BP-e issuer registration of a company (by code) in the state of a section (by code): the
-- active registration's id, 0 when there is none.
CREATE OR REPLACE FUNCTION qbx.Func_EmpresaBpe(pEmpresa_Codigo VARCHAR(10), pSeccionamento_Codigo VARCHAR(10)) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN IFNULL((
        SELECT BPeEmpresa.Id
        FROM qbx.BPeEmpresa
        JOIN qbx.PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = BPeEmpresa.Pessoa_Id_Empresa
        JOIN qbx.Seccionamento ON Seccionamento.Codigo = pSeccionamento_Codigo
        JOIN qbx.Localidade ON Localidade.Id = Seccionamento.Localidade_Id
        WHERE PessoaEmpresa.Codigo = pEmpresa_Codigo AND BPeEmpresa.UF_Id = Localidade.UF_Id AND BPeEmpresa.Ativo = 1
        ORDER BY BPeEmpresa.Id
        LIMIT 1), 0);
